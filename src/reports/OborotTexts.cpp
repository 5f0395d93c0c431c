/*
 * Produces the language-dependent texts of the turnover window: the mode name, the grouping label,
 * the six status panels of an account and its multi-line description. Every OborotTexts method is
 * static and chooses the Ukrainian or Russian wording through Pick. Directory names and types come
 * from an optional lookup callback. Without one, the texts still show the directory letter but no
 * name or type.
 */
#include "reports/OborotTexts.h"

#include "balances/TOborot.h"
#include "ledger/ChartRecord.h"

namespace srw {

namespace {

std::string DirectoryText(char letter, const DirectoryLookup& lookup) {
    // Space, control characters and NUL mean there is no directory and give an empty panel. The
    // cast keeps bytes above 127 from reading as negative and being dropped.
    if (static_cast<unsigned char>(letter) <= ' ') return {};
    std::string text(1, letter);
    // Without a lookup the name is empty, so letter 'K' yields just "K-".
    const DirectoryInfo info = lookup ? lookup(letter) : DirectoryInfo{};
    text += "-" + info.name;
    // The type is quoted and appended only when it is non-empty, e.g. name "Staff" with type "T"
    // gives K-Staff, "T".
    if (!info.type.empty()) text += ", \"" + info.type + "\"";
    return text;
}

} // namespace

std::string OborotTexts::Mode(int grouping, Lang lang) {
    switch (grouping) {
    case 0: return std::string(Pick(lang, "всі рахунки", "все счета"));
    case 1: return std::string(Pick(lang, "по класам", "по классам"));
    case 2: return std::string(Pick(lang, "по рахункам (2)", "по счетам (2)"));
    case 3: return std::string(Pick(lang, "по рахункам (3)", "по счетам (3)"));
    case 4: return std::string(Pick(lang, "по субрахункам (1)", "по субсчетам (1)"));
    case 5: return std::string(Pick(lang, "по субрахункам (2)", "по субсчетам (2)"));
    // Levels outside 0-5 give an empty text.
    default: return {};
    }
}

std::string OborotTexts::GroupingLabel(int grouping, Lang lang) {
    // No upper bound is checked, so any positive level, e.g. 7, is written into the label as it
    // is.
    if (grouping <= 0) return {};
    return std::string(Pick(lang, "Групування по ", "Группировка по ")) + std::to_string(grouping) +
           std::string(Pick(lang, " розділам рахунку", " разрядам счета"));
}

std::array<std::string, 6> OborotTexts::StatusPanels(const ChartRecord& account, Lang lang,
                                                     const DirectoryLookup& lookup) {
    std::array<std::string, 6> p;
    // An unknown type letter still fills panel 0, with the "undefined" word.
    switch (account.Type()) {
    case 'A': p[0] = Pick(lang, "активний", "активный"); break;
    case 'P': p[0] = Pick(lang, "пасивний", "пассивный"); break;
    case 'S': p[0] = Pick(lang, "с-до звернуто", "с-до свернуто"); break;
    case 'R': p[0] = Pick(lang, "с-до розвернуто", "с-до развернуто"); break;
    case 'F': p[0] = Pick(lang, "забалансовий", "забалансовый"); break;
    default: p[0] = Pick(lang, "не визначено", "не определен"); break;
    }
    // Panels 1-3 stay empty when their flag is not set.
    if (account.IsSummary()) p[1] = Pick(lang, "сумарний", "суммарный");
    if (account.Has(ChartRecord::kQuantities)) p[2] = "КОЛ";
    if (account.Has(ChartRecord::kPerDocument)) p[3] = "ДОК";
    // Panels 4 and 5 are empty when the account has no directory letter at that level.
    p[4] = DirectoryText(account.Directory(), lookup);
    p[5] = DirectoryText(account.Directory2(), lookup);
    return p;
}

std::string OborotTexts::Description(const ChartRecord& account, const obitem& item, Lang lang,
                                     const DirectoryLookup& lookup) {
    // FormatCode is called with the code alone here, so the view's separator setting does not
    // apply.
    std::string text = std::string(Pick(lang, "Рахунок ", "Счет ")) + FormatCode(account.Code()) + " \"" +
                       account.Name() + "\"\n";
    switch (account.Type()) {
    case 'A': text += Pick(lang, "активний", "активный"); break;
    case 'P': text += Pick(lang, "пасивний", "пассивный"); break;
    case 'S': text += Pick(lang, "активно-пасивний, сальдо звернуте", "активно-пассивный со свернутым сальдо"); break;
    case 'R': text += Pick(lang, "активно-пасивный, сальдо розвернуте", "активно-пассивный с развернутым сальдо"); break;
    case 'F': text += Pick(lang, "забалансовий", "забалансовый"); break;
    default: text += Pick(lang, "тип рахунку не визначено (помилка!)", "тип счета не определен"); break;
    }
    if (account.IsSummary())
        text += "\n" + std::string(Pick(lang, "рахунок сумарний (має субрахунки)", "счет суммарный (имеет субсчета)"));
    if (account.Has(ChartRecord::kQuantities))
        text += "\n" + std::string(Pick(lang, "проводиться кількістний облік", "ведется количественный учет"));
    if (account.Has(ChartRecord::kPerDocument))
        text += "\n" + std::string(Pick(lang, "аналітичний облік в розрізі номерів документів",
                                        "аналитический учет ведется с учетом номера документа"));
    // The name and type lines are added only when the lookup returns a non-empty name. Otherwise
    // the directory letter alone is shown.
    if (account.HasAnalytics()) {
        text += "\n" + std::string(Pick(lang, "підключено аналітичний довідник з кодом ",
                                        "подключен аналитический справочник с кодом ")) +
                std::string(1, account.Directory());
        const DirectoryInfo info = lookup ? lookup(account.Directory()) : DirectoryInfo{};
        if (!info.name.empty()) {
            text += "\n" + std::string(Pick(lang, "назва довідника: ", "название справочника: ")) + info.name;
            text += "\n" + std::string(Pick(lang, "тип: ", "тип: ")) + info.type;
        }
    }
    // A negative closing rest on either side means the rest lies against the account's type. Only
    // types A and P get a warning; other types get none.
    if (item.closeDebit < 0 || item.closeCredit < 0) {
        if (account.Type() == 'A')
            text += "\n" + std::string(Pick(lang, "Увага, на активному рахунку пасивне сальдо!",
                                            "Внимание, на активном счете пассивное сальдо!"));
        else if (account.Type() == 'P')
            text += "\n" + std::string(Pick(lang, "Увага! На пасивному рахунку активне сальдо!",
                                            "Внимание! На пассивном счете активное сальдо!"));
    }
    return text;
}

std::string OborotTexts::PrintCaption(const std::string& title, Lang lang) {
    // The title is wrapped in double quotes after the prefix.
    return std::string(Pick(lang, "Друк: ", "Печать: ")) + "\"" + title + "\"";
}

} // namespace srw
