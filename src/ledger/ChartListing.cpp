/*
 * Builds the text of each chart cell in one place and reuses it for two outputs. ChartCell picks
 * the text for each ChartColumn. ChartText joins the cells of a title row and of every record with
 * tabs and CRLF line ends, then adds a printed-at line. PrintChart sends the same titles and cells
 * to a PrintSink after an organisation line and a title line. Columns are walked as the enum
 * values 0 to Count-1, which also index kWidths.
 */
#include "ledger/ChartListing.h"

#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"

namespace srw {

namespace {
// Count is the number of real columns, so kWidths needs one entry per enumerator before Count, in
// the same order.
constexpr int kColumns = static_cast<int>(ChartColumn::Count);
// Print widths in characters, per column.
constexpr int kWidths[kColumns] = {8, 30, 15, 4, 15, 15};

// Bytes below '!' (space, NUL, control codes) mean no directory and give an empty string, the same
// test HasAnalytics makes. The unsigned cast keeps DOS-page letters above 127 from reading as
// negative and being dropped.
std::string Letter(char c) { return static_cast<unsigned char>(c) >= '!' ? std::string(1, c) : std::string(); }
} // namespace

std::string ChartColumnTitle(ChartColumn column, Lang lang) {
    switch (column) {
    case ChartColumn::Code: return std::string(Pick(lang, "Рахунок", "Счет"));
    case ChartColumn::Name: return std::string(Pick(lang, "Найменування", "Наименование"));
    case ChartColumn::Type: return std::string(Pick(lang, "Тип", "Тип"));
    case ChartColumn::Analytics: return std::string(Pick(lang, "Ан.", "Ан."));
    case ChartColumn::Debit: return std::string(Pick(lang, "Дебет", "Дебет"));
    case ChartColumn::Credit: return std::string(Pick(lang, "Кредит", "Кредит"));
    case ChartColumn::Count: break;
    }
    return {};
}

bool IsAmountColumn(ChartColumn column) { return column == ChartColumn::Debit || column == ChartColumn::Credit; }

std::string ChartCell(const ChartRecord& r, ChartColumn column, const ChartView& view) {
    switch (column) {
    case ChartColumn::Code: return FormatCode(r.Code(), view.separator);
    case ChartColumn::Name: return r.Name();
    case ChartColumn::Type: return Chart::TypeName(r.Type(), view.lang);
    case ChartColumn::Analytics: {
        // Directory letters are single bytes of the DOS page.
        const std::string a = Letter(r.Directory()), b = Letter(r.Directory2());
        // Both letters are converted together, so a record with neither shows an empty cell and
        // one with only the second shows that single letter.
        return DosToUtf8(a + b);
    }
    case ChartColumn::Debit: return AmountText(r.Debet(), view.numbers);
    case ChartColumn::Credit: return AmountText(r.Credit(), view.numbers);
    case ChartColumn::Count: break;
    }
    return {};
}

std::string ChartText(const Chart& chart, const ChartView& view, std::string_view printedAt) {
    std::string out;
    for (int c = 0; c < kColumns; ++c) {
        if (c) out += '\t';
        out += ChartColumnTitle(static_cast<ChartColumn>(c), view.lang);
    }
    out += "\r\n";
    for (const auto& r : chart.Records()) {
        for (int c = 0; c < kColumns; ++c) {
            if (c) out += '\t';
            out += ChartCell(r, static_cast<ChartColumn>(c), view);
        }
        out += "\r\n";
    }
    out += std::string(Pick(view.lang, "надруковано ", "распечатано ")) + std::string(printedAt) + "\r\n";
    return out;
}

void PrintChart(const Chart& chart, const ChartView& view, std::string_view orgName, int year, PrintSink& sink) {
    const std::string title = std::string(Pick(view.lang, "План рахунків на ", "План счетов на ")) +
                              std::to_string(year) + std::string(Pick(view.lang, " р.", " г."));
    // When the job cannot begin, EndJob is still called and nothing else is sent.
    if (!sink.BeginJob(title)) {
        sink.EndJob();
        return;
    }
    sink.AddCell(orgName, 0, false, CellAlign::Left);
    sink.NewLine();
    sink.AddCell(title, 0, false, CellAlign::Left);
    sink.NewLine();
    // Column widths are kept in characters; the print job counts width units
    // of about 7 screen pixels per character.
    constexpr int kUnitsPerChar = 7;
    auto line = [&](auto cell) {
        for (int c = 0; c < kColumns; ++c) {
            const auto col = static_cast<ChartColumn>(c);
            // Each cell's width is its character count times 7; for example, the name column is 30
            // × 7 = 210 units. Only the debit and credit columns are right-aligned.
            sink.AddCell(cell(col), kWidths[c] * kUnitsPerChar, IsAmountColumn(col),
                         IsAmountColumn(col) ? CellAlign::Right : CellAlign::Left);
        }
        sink.NewLine();
    };
    line([&](ChartColumn c) { return ChartColumnTitle(c, view.lang); });
    for (const auto& r : chart.Records()) line([&](ChartColumn c) { return ChartCell(r, c, view); });
    sink.EndJob();
}

} // namespace srw
