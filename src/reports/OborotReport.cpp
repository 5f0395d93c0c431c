#include "reports/OborotReport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "storage/common/NumberText.h"
#include "storage/common/PrintSink.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// One grid cell as copied: header, code and name trimmed, amounts plain.
std::string CopyCell(const OborotSheet& sheet, int gridRow, int column) {
    if (gridRow == 0) return TrimBoth(OborotSheet::HeaderText(column, sheet.View().lang));
    const std::string text = sheet.CellText(gridRow - 1, column);
    if (!OborotSheet::IsAmountColumn(column)) return TrimBoth(text);
    return NormalizeNumber(text, sheet.View().numbers);
}

std::string CopyRow(const OborotSheet& sheet, int gridRow) {
    std::string line;
    for (int c = 0; c < OborotSheet::kColumns; ++c) {
        if (c) line += '\t';
        line += CopyCell(sheet, gridRow, c);
    }
    return line;
}

CellAlign AlignOf(int column) {
    if (column == 0) return CellAlign::Centre;
    return column == 1 ? CellAlign::Left : CellAlign::Right;
}

using Cells = std::array<std::string, OborotSheet::kColumns>;

// One printed row of the table: its cells, whether the amount columns are
// numbers, and whether it is framed.
struct TableRow {
    Cells cells;
    bool numbers = true;
    bool framed = true;
};

Cells RowCells(const OborotSheet& sheet, int row) {
    Cells cells;
    for (int c = 0; c < OborotSheet::kColumns; ++c) cells[static_cast<std::size_t>(c)] = sheet.CellText(row, c);
    return cells;
}

// Running subtotals of one level of the print grouping.
struct Level {
    std::string key;
    std::array<double, 6> sums{};
    int rows = 0;
};

TableRow Subtotal(const OborotSheet& sheet, const Level& level) {
    TableRow row;
    row.cells[0] = level.key;
    row.cells[1] = std::string(Pick(sheet.View().lang, "підсумок по ", "итого по ")) + level.key;
    for (std::size_t i = 0; i < 6; ++i) row.cells[i + 2] = AmountText(level.sums[i], sheet.View().numbers);
    return row;
}

// The rows of the printed table in order: the header, the rows that pass
// the print filter with the subtotals of the print grouping, the total row.
std::vector<TableRow> TableRows(const OborotSheet& sheet, const OborotPrintSetup& setup) {
    std::vector<TableRow> out;
    TableRow header;
    for (int c = 0; c < OborotSheet::kColumns; ++c)
        header.cells[static_cast<std::size_t>(c)] = OborotSheet::HeaderText(c, sheet.View().lang);
    out.push_back(header);
    // A grouped sheet is already a summary: subtotals over its group rows
    // would repeat them, so the print grouping applies to the sheet of
    // every account only.
    const int levels = sheet.Grouping() > 0 ? 0 : std::clamp(setup.printGrouping, 0, OborotSheet::kMaxGrouping);
    std::vector<Level> level(static_cast<std::size_t>(levels) + 1);
    for (int r = 0; r < sheet.TotalRow(); ++r) {
        if (!sheet.PassesPrintFilter(r, setup.obPrint, levels)) continue;
        const OborotRow& row = sheet.Row(r);
        const std::string plain = sheet.PlainCode(row.code);
        for (int l = levels; l >= 1; --l) {
            Level& lv = level[static_cast<std::size_t>(l)];
            const std::string key = plain.substr(0, static_cast<std::size_t>(l));
            if (key == lv.key) continue;
            if (lv.rows > 1) out.push_back(Subtotal(sheet, lv));
            lv = Level{key, {}, 0};
        }
        // In a grouped printout only the header, subtotals and totals are framed.
        out.push_back(TableRow{RowCells(sheet, r), true, levels == 0});
        for (int l = 1; l <= levels; ++l) {
            Level& lv = level[static_cast<std::size_t>(l)];
            for (std::size_t i = 0; i < 6; ++i) lv.sums[i] += row.sums[i];
            ++lv.rows;
        }
    }
    // The groups still open at the end get their subtotals too, so that
    // the last account class is not the only one printed without one.
    for (int l = levels; l >= 1; --l)
        if (level[static_cast<std::size_t>(l)].rows > 1) out.push_back(Subtotal(sheet, level[static_cast<std::size_t>(l)]));
    out.push_back(TableRow{RowCells(sheet, sheet.TotalRow()), true, true});
    return out;
}

} // namespace

std::string OborotReport::Stamp(Lang lang, std::tm now) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900,
                  now.tm_hour, now.tm_min, now.tm_sec);
    return std::string(Pick(lang, "надруковано ", "распечатано ")) + buf;
}

std::string OborotReport::CopyBlock(const OborotSheet& sheet, int r0, int c0, int r1, int c1) {
    if (r0 > r1) std::swap(r0, r1);
    if (c0 > c1) std::swap(c0, c1);
    r0 = std::max(r0, 0);
    r1 = std::min(r1, sheet.RowCount());
    c0 = std::max(c0, 0);
    c1 = std::min(c1, OborotSheet::kColumns - 1);
    std::string out;
    for (int r = r0; r <= r1; ++r) {
        if (r > r0) out += "\r\n";
        for (int c = c0; c <= c1; ++c) {
            if (c > c0) out += '\t';
            out += CopyCell(sheet, r, c);
        }
    }
    return out;
}

std::string OborotReport::CopyAll(const OborotSheet& sheet, const std::string& title, int obPrint, std::tm now) {
    std::string out = title + ".\r\n\r\n";
    out += CopyRow(sheet, 0) + "\r\n";
    for (int r = 0; r < sheet.TotalRow(); ++r)
        if (sheet.PassesPrintFilter(r, obPrint, 0)) out += CopyRow(sheet, r + 1) + "\r\n";
    out += CopyRow(sheet, sheet.TotalRow() + 1) + "\r\n";
    out += "\r\n" + Stamp(sheet.View().lang, now) + "\r\n";
    return out;
}

void OborotReport::BeginSheet(PrintSink& sink, const std::string& organisation) {
    PrintSwitches& sw = sink.Switches();
    sw.wrapOverflow = true;
    sw.framed = false;
    sink.AddCell(organisation, 0, false, CellAlign::Left);
    sink.NewLine();
}

bool OborotReport::Print(PrintSink& sink, const OborotSheet& sheet, const OborotPrintSetup& setup) {
    const bool begun = sink.BeginJob(setup.title);
    if (begun) {
        PrintSwitches& sw = sink.Switches();
        BeginSheet(sink, setup.organisation);
        sink.AddCell(setup.title, 0, false, CellAlign::Left);
        sink.NewLine();
        sink.NewLine();
        sink.NewLine();
        const std::vector<TableRow> rows = TableRows(sheet, setup);
        // Every column as wide as the widest text it prints, in the units
        // of this output: the same sheet gives the same printout from the
        // window and from srwcli, whatever the screen, and no amount is
        // ever too wide for its column. The amount columns are numbers in
        // every row, the header's too, so that their cells line up.
        std::array<int, OborotSheet::kColumns> widths{};
        for (const TableRow& row : rows)
            for (int c = 0; c < OborotSheet::kColumns; ++c) {
                const auto i = static_cast<std::size_t>(c);
                widths[i] = std::max(widths[i], sink.CellWidthFor(row.cells[i], OborotSheet::IsAmountColumn(c)));
            }
        for (const TableRow& row : rows) {
            sw.framed = row.framed;
            for (int c = 0; c < OborotSheet::kColumns; ++c)
                sink.AddCell(row.cells[static_cast<std::size_t>(c)], widths[static_cast<std::size_t>(c)],
                             row.numbers && OborotSheet::IsAmountColumn(c), AlignOf(c));
            sink.NewLine();
        }
        sw.framed = true;
    }
    const bool ended = sink.EndJob();
    return begun && ended;
}

} // namespace srw
