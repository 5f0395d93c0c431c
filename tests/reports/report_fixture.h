#pragma once
// A small chart with hand-computed figures for the report tests, and a
// print sink that records what a report writes.
//
// Month figures (opening debit/credit, debit/credit turnovers, closing
// debit/credit); the balance accounts balance:
//   01     F  5    0    1   0    6    0     off-balance
//   10     A  300  0    50  20   330  0     summary of 10/1, 10/2
//   10/1   A  100  0    50  0    150  0
//   10/2   A  200  0    0   20   180  0
//   20     A  0    0    70  0    70   0
//   301    A  1000 0    200 70   1130 0
//   361    R  100  40   120 200  70   90    summary of 361/1, 361/2
//   361/1  A  100  0    120 150  70   0
//   361/2  P  0    40   0   50   0    90
//   40     P  0    1000 0   120  0    1120
//   63     P  0    360  20  50   0    390
//   68     P  0    0    0   0    0    0
// Totals of the balance accounts: 1400 1400 460 460 1600 1600.

#include <array>
#include <string>
#include <vector>

#include "balances/TOborot.h"
#include "ledger/Chart.h"
#include "storage/common/PrintSink.h"

namespace srw::reporttest {

struct FixtureRow {
    const char* sh;
    const char* sub;
    char type;
    std::uint8_t flags;
    const char* name;
    std::array<double, 6> sums;
};

inline const std::vector<FixtureRow>& FixtureRows() {
    static const std::vector<FixtureRow> rows = {
        {"01", "", 'F', 0, "Орендовані засоби", {5, 0, 1, 0, 6, 0}},
        {"10", "", 'A', 1, "Основні засоби", {300, 0, 50, 20, 330, 0}},
        {"10", "1", 'A', 0, "Будівлі", {100, 0, 50, 0, 150, 0}},
        {"10", "2", 'A', 0, "Машини", {200, 0, 0, 20, 180, 0}},
        {"20", "", 'A', 0, "Виробничі запаси", {0, 0, 70, 0, 70, 0}},
        {"301", "", 'A', 0, "Каса в національній валюті", {1000, 0, 200, 70, 1130, 0}},
        {"361", "", 'R', 1, "Розрахунки з покупцями", {100, 40, 120, 200, 70, 90}},
        {"361", "1", 'A', 0, "Покупці  України", {100, 0, 120, 150, 70, 0}},
        {"361", "2", 'P', 0, "Аванси", {0, 40, 0, 50, 0, 90}},
        {"40", "", 'P', 0, "Статутний капітал", {0, 1000, 0, 120, 0, 1120}},
        {"63", "", 'P', 0, "Розрахунки з постачальниками", {0, 360, 20, 50, 0, 390}},
        {"68", "", 'P', 0, "Інші розрахунки", {0, 0, 0, 0, 0, 0}},
    };
    return rows;
}

inline void BuildChart(Chart& chart) {
    std::vector<ChartRecord> records;
    for (const FixtureRow& f : FixtureRows()) {
        ChartRecord r;
        r.SetCode(AccountCode::FromParts(f.sh, f.sub));
        r.SetType(f.type);
        r.SetFlags(f.flags);
        r.SetName(f.name);
        records.push_back(r);
    }
    chart.Assign(records);
}

inline std::vector<obitem> BuildItems(const Chart& chart) {
    std::vector<obitem> items;
    for (std::size_t i = 0; i < FixtureRows().size(); ++i) {
        const FixtureRow& f = FixtureRows()[i];
        obitem it;
        it.code = chart.GetAccount(static_cast<int>(i)).Code();
        it.type = f.type;
        it.flags = f.flags;
        it.openDebit = f.sums[0];
        it.openCredit = f.sums[1];
        it.turnDebit = f.sums[2];
        it.turnCredit = f.sums[3];
        it.closeDebit = f.sums[4];
        it.closeCredit = f.sums[5];
        items.push_back(it);
    }
    return items;
}

// Every call as text: a line is "cell|cell|...", a cell "text" with "#"
// after a number cell and "[]" around it while frames are on.
class RecordingSink final : public PrintSink {
public:
    bool BeginJob(std::string_view title) override {
        this->title = title;
        ++begun;
        return true;
    }
    void AddCell(std::string_view text, int width, bool number, CellAlign align) override {
        std::string cell(text);
        if (number) cell += "#";
        if (Switches().framed) cell = "[" + cell + "]";
        if (!current.empty()) current += "|";
        current += cell;
        widths.push_back(width);
        aligns.push_back(align);
    }
    void NewLine() override {
        lines.push_back(current);
        current.clear();
    }
    void NewPage() override { lines.push_back("<page>"); }
    void PrintTextFile(const std::string& path) override { lines.push_back("<file " + path + ">"); }
    bool EndJob() override {
        ++ended;
        return true;
    }

    std::string title;
    std::vector<std::string> lines;
    std::string current;
    std::vector<int> widths;
    std::vector<CellAlign> aligns;
    int begun = 0, ended = 0;
};

} // namespace srw::reporttest
