/*
 * Turns a QbalansSheet into clipboard text and a printed job. Copied output puts tabs between
 * cells and CRLF between lines. Amounts are run through NormalizeNumber, and amount cells without
 * an amount are left blank. Print writes the title block, measures every column over all rows
 * first, then prints the grid with those widths.
 */
#include "reports/QbalansReport.h"

#include <algorithm>

#include "reports/OborotPeriod.h"
#include "reports/OborotReport.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/PrintSink.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

std::string CopyCell(const QbalansSheet& sheet, int row, int column, bool trim) {
    const std::string text = sheet.CellText(row, column);
    // Row 0 skips this branch, so header words in an amount column are copied as text.
    if (row > 0 && QbalansSheet::IsAmountColumn(column)) {
        const QbalansCell* c = sheet.Cell(row, column);
        // An amount is copied only where the cell holds one. The other side of a short column
        // gives an empty string.
        return c && c->hasAmount ? NormalizeNumber(text, sheet.View().numbers) : std::string();
    }
    return trim ? TrimBoth(text) : text;
}

CellAlign AlignOf(int column) {
    // Each side repeats the same pattern: code centred, name left, amount right. For example,
    // column 5 gives 5 % 3 = 2, which is right-aligned.
    switch (column % 3) {
    case 0: return CellAlign::Centre;
    case 1: return CellAlign::Left;
    default: return CellAlign::Right;
    }
}

} // namespace

std::string QbalansReport::CopyBlock(const QbalansSheet& sheet, int r0, int c0, int r1, int c1) {
    // Swapping lets a selection made upward or leftward copy the same block.
    if (r0 > r1) std::swap(r0, r1);
    if (c0 > c1) std::swap(c0, c1);
    r0 = std::max(r0, 0);
    // After clamping, a block that lies wholly outside the grid copies nothing.
    r1 = std::min(r1, sheet.RowCount() - 1);
    c0 = std::max(c0, 0);
    c1 = std::min(c1, QbalansSheet::kColumns - 1);
    std::string out;
    for (int r = r0; r <= r1; ++r) {
        // Separators go only between rows and between cells, so the block has no trailing CRLF or
        // tab.
        if (r > r0) out += "\r\n";
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            out += CopyCell(sheet, r, c, true);
        }
    }
    return out;
}

std::string QbalansReport::CopyAll(const QbalansSheet& sheet, int month, int year, std::tm now) {
    const Lang lang = sheet.View().lang;
    std::string out = QbalansSheet::Caption(month, lang) + " " + std::to_string(year) + YearWord(lang) + "\r\n\r\n";
    for (int r = 0; r < sheet.RowCount(); ++r) {
        for (int c = 0; c < QbalansSheet::kColumns; ++c) {
            if (c) out += '\t';
            // Cells are not trimmed here, unlike in CopyBlock.
            out += CopyCell(sheet, r, c, false);
        }
        out += "\r\n";
    }
    out += "\r\n" + OborotReport::Stamp(lang, now) + "\r\n";
    return out;
}

std::string QbalansReport::Title(int month, int year, Lang lang) {
    // The title once said " г." in both languages; the Ukrainian printout
    // now ends in " р." like every other title line.
    return "На " + MonthName(month, lang, false) + " " + std::to_string(year) + YearWord(lang);
}

bool QbalansReport::Print(PrintSink& sink, const QbalansSheet& sheet, const QbalansPrintSetup& setup) {
    const Lang lang = sheet.View().lang;
    // EndJob runs even when BeginJob fails. The result is true only when both succeed.
    const bool begun = sink.BeginJob(QbalansSheet::Caption(setup.month, lang));
    if (begun) {
        PrintSwitches& sw = sink.Switches();
        OborotReport::BeginSheet(sink, setup.organisation);
        if (!setup.headerFile.empty()) sink.PrintTextFile(setup.headerFile);
        sink.AddCell(Title(setup.month, setup.year, lang), 0, false, CellAlign::Left);
        sink.NewLine();
        sink.NewLine();
        sw.framed = true;
        // Columns as wide as the widest text they print in this output, the
        // amount columns numbers in every row so that their cells line up.
        std::array<int, QbalansSheet::kColumns> widths{};
        // Header row 0 is measured too, so a header wider than its amounts widens the column.
        for (int r = 0; r < sheet.RowCount(); ++r)
            for (int c = 0; c < QbalansSheet::kColumns; ++c) {
                const auto i = static_cast<std::size_t>(c);
                widths[i] = std::max(widths[i], sink.CellWidthFor(sheet.CellText(r, c), QbalansSheet::IsAmountColumn(c)));
            }
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < QbalansSheet::kColumns; ++c)
                sink.AddCell(sheet.CellText(r, c), widths[static_cast<std::size_t>(c)],
                             QbalansSheet::IsAmountColumn(c), AlignOf(c));
            sink.NewLine();
        }
    }
    const bool ended = sink.EndJob();
    return begun && ended;
}

} // namespace srw
