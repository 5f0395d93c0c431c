/*
 * Holds the fixed table that describes each transaction field of the key dialog. The table is
 * built once as a function-local static and looked up by the position of the field's enumerator.
 */
#include "documents/TranKeyFields.h"

namespace srw {

const std::array<TranKeyFieldInfo, kTranKeyFieldCount>& TranKeyFields() {
    using F = TranKeyField;
    using K = TranKeyKind;
    // Rows must stay in TranKeyField order, because TranKeyInfo indexes by FieldIndex and nothing
    // checks that a row's field matches its position. Each row gives the field, its kind, the tick
    // box name, the Ukrainian and Russian captions, the first input, the object input or nullptr,
    // and the first version that has the field.
    static const std::array<TranKeyFieldInfo, kTranKeyFieldCount> fields{{
        {F::Day, K::Day, "CDay", "день", "день", "EDay", nullptr, 0},
        {F::Sum, K::Amount, "CSum", "сума", "сумма", "ESum", nullptr, 0},
        {F::Debit, K::Account, "CDeb", "дебет", "дебет", "EShDeb", nullptr, 0},
        {F::DebitAn, K::Pair16, "CADeb", "ан.деб.", "ан.деб.", "EACodDeb", "EAObjDeb", 0},
        {F::Credit, K::Account, "CCred", "кредит", "кредит", "EShCred", nullptr, 0},
        {F::CreditAn, K::Pair16, "CACred", "ан.кред", "ан.кред", "EACodCred", "EAObjCred", 0},
        {F::Task, K::Code, "CTask", "задача", "задача", "ETask", nullptr, 0},
        {F::Item, K::Code, "CItem", "екз.", "экз.", "EItem", nullptr, 0},
        {F::Quantity, K::Amount, "CKol", "к-сть", "кол-во", "EKol", nullptr, 0},
        {F::NumOp, K::Whole16, "CNOp", "н.опер.", "н.опер.", "ENop", nullptr, 0},
        {F::Doc, K::DocNumber, "CNDok", "док-т", "док-т", "ENdok", nullptr, 0},
        {F::Workshop, K::Byte, "CCex", "цех", "цех", "ECex", nullptr, 1},
        {F::DebitAn2, K::Pair16, "CAD", "ан.деб.", "ан.деб.", "EADc", "EADo", 2},
        {F::CreditAn2, K::Pair16, "CAC", "ан.кред", "ан.кред", "EACc", "EACo", 2},
        {F::Sum2, K::Amount, "CS2", "сума", "сумма", "ES2", nullptr, 2},
        {F::Date2, K::DateOrNumber, "CN2", "дата", "дата", "EN2", nullptr, 2},
        {F::Dd1, K::Pair32, "CDD1", "д-т 1", "д-т 1", "EAD1", "EOD1", 2},
        {F::Dd2, K::Pair32, "CDD2", "д-т 2", "д-т 2", "EAD2", "Eod2", 2},
        {F::Dc1, K::Pair32, "CDC1", "к-т 1", "к-т 1", "EAC1", "EOC1", 2},
        {F::Dc2, K::Pair32, "CDC2", "к-т 2", "к-т 2", "EAC2", "EOC2", 2},
    }};
    return fields;
}

// FieldIndex is the enumerator's underlying value, so Day is row 0 and Dc2 is row 19.
const TranKeyFieldInfo& TranKeyInfo(TranKeyField field) { return TranKeyFields()[FieldIndex(field)]; }

} // namespace srw
