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

void PrintCells(PrintSink& sink, const OborotPrintSetup& setup, const Cells& cells, bool numbers) {
    for (int c = 0; c < OborotSheet::kColumns; ++c)
        sink.AddCell(cells[static_cast<std::size_t>(c)], setup.widths[static_cast<std::size_t>(c)],
                     numbers && OborotSheet::IsAmountColumn(c), AlignOf(c));
    sink.NewLine();
}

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

void PrintSubtotal(PrintSink& sink, const OborotSheet& sheet, const OborotPrintSetup& setup, const Level& level) {
    Cells cells;
    cells[0] = level.key;
    cells[1] = std::string(Pick(sheet.View().lang, "підсумок по ", "итого по ")) + level.key;
    for (std::size_t i = 0; i < 6; ++i) cells[i + 2] = AmountText(level.sums[i], sheet.View().numbers);
    PrintCells(sink, setup, cells, true);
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
        sw.framed = true;
        Cells header;
        for (int c = 0; c < OborotSheet::kColumns; ++c)
            header[static_cast<std::size_t>(c)] = OborotSheet::HeaderText(c, sheet.View().lang);
        PrintCells(sink, setup, header, false);
        // A grouped sheet is already a summary: subtotals over its group
        // rows would repeat them, so the print grouping applies to the
        // sheet of every account only.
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
                if (lv.rows > 1) PrintSubtotal(sink, sheet, setup, lv);
                lv = Level{key, {}, 0};
            }
            if (levels > 0) sw.framed = false;
            PrintCells(sink, setup, RowCells(sheet, r), true);
            sw.framed = true;
            for (int l = 1; l <= levels; ++l) {
                Level& lv = level[static_cast<std::size_t>(l)];
                for (std::size_t i = 0; i < 6; ++i) lv.sums[i] += row.sums[i];
                ++lv.rows;
            }
        }
        // The groups still open at the end get their subtotals too, so that
        // the last account class is not the only one printed without one.
        for (int l = levels; l >= 1; --l)
            if (level[static_cast<std::size_t>(l)].rows > 1) PrintSubtotal(sink, sheet, setup, level[static_cast<std::size_t>(l)]);
        PrintCells(sink, setup, RowCells(sheet, sheet.TotalRow()), true);
    }
    const bool ended = sink.EndJob();
    return begun && ended;
}

} // namespace srw
