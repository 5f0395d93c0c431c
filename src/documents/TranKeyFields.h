#pragma once
// The fields of one transaction as the key dialog TFTFiltrZ lists them: the
// names of the tick box and inputs, the caption in both languages, and the
// version of the journal layout from which the field exists ("версия",
// cfgVersion: 0 the 46-byte layout, 1 adds the workshop, 2 the second-level
// and extra analytics, the second amount and the date).

#include <array>
#include <cstddef>

namespace srw {

enum class TranKeyField {
    Day, Sum, Debit, DebitAn, Credit, CreditAn, Task, Item, Quantity, NumOp, Doc,
    Workshop,
    DebitAn2, CreditAn2, Sum2, Date2, Dd1, Dd2, Dc1, Dc2,
};

constexpr std::size_t kTranKeyFieldCount = 20;

// How the one or two inputs of a field are read.
enum class TranKeyKind {
    Day,         // 1-31
    Amount,      // a number
    Account,     // an account code, "*" for every account in a key
    Pair16,      // a letter and a 16-bit object
    Pair32,      // a letter and a 32-bit object
    Code,        // a character, or "$" and its decimal code
    Whole16,     // 0-65535
    Byte,        // 0-255
    DocNumber,   // six characters of the DOS page
    DateOrNumber // a day-month-year date kept as a day number, or a number
};

struct TranKeyFieldInfo {
    TranKeyField field;
    TranKeyKind kind;
    const char* tick;       // "CDay"
    const char* captionUk;
    const char* captionRu;
    const char* input1;     // "EDay"
    const char* input2;     // the object input of a pair, else nullptr
    int minVersion;
};

const std::array<TranKeyFieldInfo, kTranKeyFieldCount>& TranKeyFields();
const TranKeyFieldInfo& TranKeyInfo(TranKeyField field);

inline std::size_t FieldIndex(TranKeyField f) { return static_cast<std::size_t>(f); }

} // namespace srw
