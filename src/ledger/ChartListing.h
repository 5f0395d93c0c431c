#pragma once
// What the chart window shows, copies and prints: the columns of a chart
// row as text. The Qt model of the window and of the account picker only
// adapts these cells, so the grid, the clipboard text and the printout can
// never disagree.

#include <string>
#include <string_view>

#include "ledger/Chart.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/PrintSink.h"

namespace srw {

enum class ChartColumn { Code = 0, Name, Type, Analytics, Debit, Credit, Count };

struct ChartView {
    Lang lang = Lang::Ukrainian;
    NumberFormat numbers;
    std::string separator = "/";
};

std::string ChartColumnTitle(ChartColumn column, Lang lang);
// The cell text: code text, name, type name, directory letters, opening
// debit and credit as amounts (zero as the settings say).
std::string ChartCell(const ChartRecord& record, ChartColumn column, const ChartView& view);
bool IsAmountColumn(ChartColumn column);

// The whole chart as tab-separated lines (titles first), ending with
// "надруковано " / "распечатано " and `printedAt`.
std::string ChartText(const Chart& chart, const ChartView& view, std::string_view printedAt);

// The chart for the print preview: the organisation, the title line
// "План рахунків на YYYY р." / "План счетов на YYYY г.", the column
// titles and one line per account.
void PrintChart(const Chart& chart, const ChartView& view, std::string_view orgName, int year, PrintSink& sink);

} // namespace srw
