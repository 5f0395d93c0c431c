/*
 * Builds the text the wrong-accounts list shows and copies: the column headers, each cell of a
 * transaction whose account has no chart row, and the whole list as tab-separated text. Cell reads
 * the stored transaction and checks each side against the missing codes. CopyText assembles its
 * output from Header and Cell, so the copy always matches the grid. The constructor takes its
 * vectors and separator by value and moves them in.
 */
#include "balances/WrongTranList.h"

#include <algorithm>

#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"

namespace srw {

WrongTranList::WrongTranList(int month, std::vector<TranEntry> transactions, std::vector<AccountCode> missing,
                             std::string separator, NumberFormat numbers)
    : month_(month), rows_(std::move(transactions)), missing_(std::move(missing)), separator_(std::move(separator)),
      numbers_(numbers) {}

std::string WrongTranList::Header(int column, Lang lang) {
    switch (column) {
    // Pick takes the Ukrainian text first and the Russian second.
    case Sum: return std::string(Pick(lang, "сума", "сумма"));
    case Debit: return std::string(Pick(lang, "рах.деб.", "сч.деб."));
    case Credit: return std::string(Pick(lang, "рах.кред", "сч.кред"));
    // The day, document and record-number headers are the same in both languages.
    case Day: return "день";
    case Document: return "док-т";
    case RecordNo: return "№ проводки";
    case Missing: return std::string(Pick(lang, "немає в Плані рахунків", "нет в Плане счетов"));
    default: return {};
    }
}

std::string WrongTranList::Cell(int row, int column) const {
    // A row outside 0..RowCount()-1 gives an empty cell instead of indexing past the vector.
    if (row < 0 || row >= RowCount()) return {};
    const tranz& t = rows_[static_cast<std::size_t>(row)].rec;
    const auto isMissing = [&](const AccountCode& c) {
        return std::find(missing_.begin(), missing_.end(), c) != missing_.end();
    };
    switch (column) {
    case Sum: return AmountText(t.Sum(), numbers_);
    case Debit: return FormatCode(t.Debit(), separator_);
    case Credit: return FormatCode(t.Credit(), separator_);
    case Day: return std::to_string(t.Day());
    case Document: {
        // The document is converted from its DOS code page and its trailing spaces are cut. For an
        // all-space document, find_last_not_of gives npos, npos + 1 wraps to 0, and erase(0)
        // leaves an empty string.
        std::string doc = DosToUtf8(t.Doc());
        doc.erase(doc.find_last_not_of(' ') + 1);
        return doc;
    }
    case RecordNo: return std::to_string(rows_[static_cast<std::size_t>(row)].recNo);
    case Missing: {
        std::string out;
        // Each side is named only when its code is among the missing ones, and a code is named
        // only once. A transaction with debit and credit both on the same missing code shows it
        // once, not as "X, X".
        for (const AccountCode& c : {t.Debit(), t.Credit()})
            if (isMissing(c) && out.find(FormatCode(c, separator_)) == std::string::npos)
                out += (out.empty() ? "" : ", ") + FormatCode(c, separator_);
        return out;
    }
    default: return {};
    }
}

std::string WrongTranList::CopyText(Lang lang, const std::string& printedAt) const {
    std::string out = Caption(lang) + "\r\n" + MonthLabel(lang) + "\r\n";
    // Tabs go between columns only, and lines end in CR LF.
    for (int c = 0; c < ColumnCount; ++c) out += (c ? "\t" : "") + Header(c, lang);
    out += "\r\n";
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount; ++c) out += (c ? "\t" : "") + Cell(r, c);
        out += "\r\n";
    }
    out += std::string(Pick(lang, "надруковано ", "распечатано ")) + printedAt + "\r\n";
    return out;
}

std::string WrongTranList::MonthLabel(Lang lang) const {
    return std::string(Pick(lang, "Головна книга за ", "Главная книга за ")) + MonthName(month_, lang, false) + ":";
}

std::string WrongTranList::Caption(Lang lang) {
    return std::string(Pick(lang, "Помилкові рахунки у проводках", "Неверные счета в проводках"));
}

std::string WrongTranList::Warning(Lang lang) {
    return std::string(Pick(lang,
                            "знайдено проводки по рахунках, які не описані у Плані Рахунків! Необхідно знайти "
                            "помилкові проводки і виправити їх, або додати відповідні рахунки до Плану Рахунків",
                            "Обнаружены проводки по счетам, не описанным в Плане Счетов!  Необходимо найти "
                            "ошибочные проводки и или исправить их, или ввести недостающие счета в План Счетов."));
}

} // namespace srw
