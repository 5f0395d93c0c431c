// The printed turnover sheet through the real print job: columns as wide as
// what they print, so that a year's turnover of a hundred million prints
// whole in text and on paper, and the eight columns on one sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>

#include "reports/OborotReport.h"
#include "reports/print/PrintJob.h"
#include "reports/report_fixture.h"

namespace srw {
namespace {

// Cash and capital with a year's turnover of 123 456 789.01.
class BigYear : public ::testing::Test {
protected:
    BigYear() {
        std::vector<ChartRecord> records;
        for (const auto& [sh, type, name] : {std::tuple{"301", 'A', "Каса"}, std::tuple{"40", 'P', "Капітал"}}) {
            ChartRecord r;
            r.SetCode(AccountCode::FromParts(sh, ""));
            r.SetType(type);
            r.SetName(name);
            records.push_back(r);
        }
        chart.Assign(records);
        std::vector<obitem> items(2);
        for (int i = 0; i < 2; ++i) {
            items[i].code = chart.GetAccount(i).Code();
            items[i].type = chart.GetAccount(i).Type();
        }
        items[0].turnDebit = items[0].closeDebit = 123456789.01;
        items[1].turnCredit = items[1].closeCredit = 123456789.01;
        sheet = std::make_unique<OborotSheet>(chart, items, OborotView{});
        setup.organisation = "ТОВ";
        setup.title = "Оборотний баланс за 2025 р.";
    }
    std::function<void(PrintSink&)> Routine() const {
        return [this](PrintSink& s) { OborotReport::Print(s, *sheet, setup); };
    }
    Chart chart;
    std::unique_ptr<OborotSheet> sheet;
    OborotPrintSetup setup;
};

std::string Pad(const std::string& text, int width, bool right) {
    int chars = 0;
    for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    const std::string blanks(static_cast<std::size_t>(std::max(0, width - chars)), ' ');
    return right ? blanks + text : text + blanks;
}

// Byte for byte on an 80-character line: each amount column is as wide as
// its widest text (12, the least for numbers; 13 for its header; 14 for the
// total), so the year's turnover prints whole and the columns that do not
// fit continue on the next sheet.
TEST_F(BigYear, TextPrintsTheYearTotalsWhole) {
    PrintSettings s;
    s.output = PrintOutput::File;
    s.textLeftMargin = 0;
    const std::string page = RenderText(Routine(), s);
    EXPECT_EQ(page.find('#'), std::string::npos) << page;
    const std::string big = "123 456 789.01", zero = "0.00";
    auto cell = [](const std::string& t, int w, bool right) { return Pad(t, w, right) + "|"; };
    auto code = [](const std::string& t) {  // centred in 7 ("рахунок")
        int chars = 0;
        for (char ch : t) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        const int left = (7 - chars) / 2;
        return std::string(static_cast<std::size_t>(left), ' ') + t + std::string(static_cast<std::size_t>(7 - chars - left), ' ') + "|";
    };
    auto row = [&](const std::string& c, const std::string& name, const std::array<std::string, 4>& a) {
        return code(c) + cell(name, 12, false) + cell(a[0], 12, true) + cell(a[1], 13, true) + cell(a[2], 14, true) +
               cell(a[3], 14, true) + "\r\n";
    };
    auto rest = [&](const std::string& c, const std::string& d, const std::string& k) {
        return code(c) + cell(d, 14, true) + cell(k, 14, true) + "\r\n";
    };
    const std::string part1 = "ТОВ\r\nОборотний баланс за 2025 р.\r\n\r\n\r\n" +
                              row("рахунок", "найменування", {"вх.зал.дебет", "вх.зал.кредит", "дебет", "кредит"}) +
                              row("301", "Каса", {zero, zero, big, zero}) + row("40", "Капітал", {zero, zero, zero, big}) +
                              row("", "разом", {zero, zero, big, big});
    const std::string part2 = rest("рахунок", "сальдо дебет", "сальдо кредит") + rest("301", big, zero) +
                              rest("40", zero, big) + rest("", big, big);
    EXPECT_EQ(page, part1 + "\f" + part2);
}

std::vector<std::string> Texts(const Page& page) {
    std::vector<std::string> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawKind::Text) out.push_back(op.text);
    return out;
}

// On paper (the PDF is the same page model): one landscape or scaled
// sheet holds all eight columns, and the total row carries the four year
// totals, not "#".
TEST_F(BigYear, OnPaperTheEightColumnsFitOnePageWithTheTotals) {
    FixedPitchMetrics metrics;
    for (const WideReport wide : {WideReport::Landscape, WideReport::FitWidth}) {
        SCOPED_TRACE(static_cast<int>(wide));
        PrintSettings s;
        s.wide = wide;
        s.fontSizeIndex = 2;  // 10 points: the sheet is too wide for a portrait page
        const PageModel m = Render({}, Routine(), s, metrics);
        ASSERT_EQ(m.PageCount(), 1);
        EXPECT_EQ(m.landscape, wide == WideReport::Landscape);
        const std::vector<std::string> texts = Texts(m.PageAt(1));
        for (const char* header : {"рахунок", "вх.зал.дебет", "кредит", "сальдо дебет", "сальдо кредит"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), header), texts.end()) << header;
        ASSERT_GE(texts.size(), 7u);
        const std::vector<std::string> total(texts.end() - 7, texts.end());  // the code cell is empty
        EXPECT_EQ(total, (std::vector<std::string>{"разом", "0.00", "0.00", "123 456 789.01", "123 456 789.01",
                                                   "123 456 789.01", "123 456 789.01"}));
    }
    PrintSettings portrait;
    portrait.fontSizeIndex = 2;
    portrait.wide = WideReport::Continue;
    EXPECT_GT(Render({}, Routine(), portrait, metrics).PageCount(), 1);  // that is what it needs
}

} // namespace
} // namespace srw
