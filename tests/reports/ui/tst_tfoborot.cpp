// The turnover sheet window: what it shows and decides over the
// hand-computed fixture (report_fixture.h), fed through its item source.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "reports/OborotPeriod.h"
#include "reports/OborotReport.h"
#include "reports/ReportSource.h"
#include "reports/report_fixture.h"
#include "reports/ui/OborotModel.h"
#include "reports/ui/TFOborot.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::reporttest;

namespace {

// Builds a window over the fixture chart. Its item source records each requested period and
// returns the fixture's items, and its ledger check records the month. window is declared last so
// it is destroyed before the chart, options, prompt and clipboard it was built over. Both lambdas
// hold this, so a fixture is used where it was made.
struct Fixture {
    Fixture() {
        BuildChart(chart);
        window = std::make_unique<ui::TFOborot>(chart, options, prompt, clipboard, std::string(), 2024);
        window->setItemSource([this](const OborotPeriod& p, std::vector<obitem>& out) {
            periods.push_back(p);
            out = BuildItems(chart);
            return true;
        });
        window->setLedgerCheck([this](int month) {
            checked.push_back(month);
            return true;
        });
    }
    // Looks an action up by its object name; gives null when the window has none.
    QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
    QString cell(int row, int col) const { return window->model()->index(row, col).data().toString(); }

    Chart chart;
    Options options;
    ScriptedPrompt prompt;
    MemoryClipboard clipboard;
    std::vector<OborotPeriod> periods;
    std::vector<int> checked;
    std::unique_ptr<ui::TFOborot> window;
};

} // namespace

class TestTFOborot : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot; one slot switches to Russian, so each slot starts from Ukrainian
    // again.
    void init() { ui::SetUiLanguage(Lang::Ukrainian); }

    void showsEveryAccountAndAnUnselectableTotal() {
        Fixture f;
        // Checks the model's consistency on every change for as long as tester lives.
        QAbstractItemModelTester tester(f.window->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.window->showMonth(3);
        // Showing a month runs the ledger check once, for that month.
        QCOMPARE(f.checked, std::vector<int>{3});
        // Twelve account rows, then the total row at index 12.
        QCOMPARE(f.window->model()->rowCount(), 13);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Оборотний баланс за березень"));
        QCOMPARE(f.cell(7, 1), QStringLiteral("Покупці  України"));
        QCOMPARE(f.cell(12, 1), QStringLiteral("разом"));
        QCOMPARE(f.cell(12, 6), QStringLiteral("1 600.00"));
        QVERIFY(!(f.window->model()->flags(f.window->model()->index(12, 0)) & Qt::ItemIsSelectable));
        QCOMPARE(f.window->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("вх.зал.дебет"));
        QCOMPARE(ui::TFOborot::Existing(), f.window.get());
        // Switching the interface language retranslates the open window without a reload: its
        // cells, headers, title and actions.
        ui::SetUiLanguage(Lang::Russian);
        QCOMPARE(f.cell(12, 1), QStringLiteral("итого"));
        QCOMPARE(f.window->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("счет"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Оборотный баланс за март"));
        QCOMPARE(f.action("MCopy")->text(), QStringLiteral("копировать"));
    }

    void missingReportsAreDisabledCommands() {
        Fixture f;
        f.window->showMonth(3);
        // Each of these commands exists as an action but stays disabled.
        for (const char* name : {"N6", "NOp", "MSynt", "MAnal", "N2An", "MGross", "MCarte", "N2", "N4", "N12", "N14",
                                 "N15", "N9", "N10"}) {
            QVERIFY2(f.action(name), name);
            QVERIFY2(!f.action(name)->isEnabled(), name);
        }
        QVERIFY(!f.window->findChild<QToolButton*>("SpeedButton1")->isEnabled());
        QCOMPARE(f.action("MSynt")->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(f.action("MCopy")->isEnabled());
        QVERIFY(f.action("Minfo")->isEnabled());
        QVERIFY(f.action("N5")->isEnabled());  // the preview by default
        // Clearing the print host disables the preview, and setting one enables it again.
        f.window->setPrintHost(nullptr);
        QVERIFY(!f.action("N5")->isEnabled());
        int printed = 0;
        RecordingSink sink;
        // The host is called once per trigger with the print routine, and this host runs the
        // routine into sink at once.
        f.window->setPrintHost([&](const ui::PrintRoutine& r) {
            ++printed;
            r(sink);
        });
        QVERIFY(f.action("N5")->isEnabled());
        f.action("N5")->trigger();
        QCOMPARE(printed, 1);
        QCOMPARE(sink.lines.at(1), std::string("Оборотний баланс за березень 2024 р."));
        QVERIFY(f.options.Get("PrOrient") == "0");  // the job never touches the setting
    }

    void typingACodeMovesTheCurrentRow() {
        Fixture f;
        f.window->show();
        f.window->showMonth(3);
        // Typed digits build a code prefix; 3611 reaches row 7, account 361/1.
        QTest::keyClicks(f.window->grid(), "3611");
        QCOMPARE(f.window->currentRow(), 7);
        QCOMPARE(f.window->searchText(), std::string("3611"));
        QTest::keyClicks(f.window->grid(), "9");  // nothing starts so: dropped
        QCOMPARE(f.window->currentRow(), 7);
        QCOMPARE(f.window->searchText(), std::string("3611"));
        // A slash clears the search text, so the next digit, 4, searches from scratch and lands on
        // row 9.
        QTest::keyClicks(f.window->grid(), "/");
        QCOMPARE(f.window->searchText(), std::string());
        QTest::keyClicks(f.window->grid(), "4");
        QCOMPARE(f.window->currentRow(), 9);
        // The first status panel shows the type of the current account.
        QCOMPARE(f.window->statusPanel(0)->text(), QStringLiteral("пасивний"));
        f.window->grid()->setCurrentIndex(f.window->model()->index(2, 0));  // another row chosen: search restarts
        QCOMPARE(f.window->searchText(), std::string());
    }

    void periodCommandsReloadFromTheirFirstMonth() {
        Fixture f;
        f.window->showMonth(5);
        // Starting from month 5, N17 reloads months 1 to 5 and N18 reloads months 4 to 5.
        f.action("N17")->trigger();
        QCOMPARE(f.periods.back().First(), 1);
        QCOMPARE(f.periods.back().Last(), 5);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Оборотний баланс з січня по травень"));
        f.action("N18")->trigger();
        QCOMPARE(f.periods.back().First(), 4);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Оборотний баланс з квітня по травень"));
        // A reread keeps the chosen period.
        f.window->reread();
        QCOMPARE(f.periods.back().First(), 4);
        // A new working period goes back to showing that single month and runs the ledger check
        // for it.
        f.window->workingPeriodChanged(2024, 6);
        QCOMPARE(f.periods.back().First(), 6);
        QCOMPARE(f.periods.back().Last(), 6);
        QCOMPARE(f.checked.back(), 6);
        f.action("NMonth")->trigger();
        QVERIFY(f.periods.back().SingleMonth());
    }

    void groupingHidesAccountCommands() {
        Fixture f;
        f.window->show();
        f.window->showMonth(3);
        // Grouping by 3 leaves eight rows: row 3 holds 361 as a whole, and the last row is the
        // unchanged total.
        f.action("NK3")->trigger();
        QCOMPARE(f.window->grouping(), 3);
        QCOMPARE(f.window->model()->rowCount(), 8);
        QCOMPARE(f.cell(3, 0), QStringLiteral("361"));
        QCOMPARE(f.cell(7, 6), QStringLiteral("1 600.00"));
        QVERIFY(f.window->findChild<QToolButton*>("K3")->isChecked());
        QVERIFY(f.action("NK3")->isChecked());
        QVERIFY(f.window->groupingLabel()->isVisible());
        QCOMPARE(f.window->groupingLabel()->text(), QStringLiteral("Групування по 3 розділам рахунку"));
        QCOMPARE(f.window->statusPanel(0)->text(), QStringLiteral("по рахункам (3)"));
        // Commands that act on a single account are hidden while a grouping is on.
        QVERIFY(!f.action("MSynt")->isVisible());
        QVERIFY(!f.action("Minfo")->isVisible());
        QTest::mouseClick(f.window->findChild<QToolButton*>("K0"), Qt::LeftButton);
        QCOMPARE(f.window->grouping(), 0);
        QCOMPARE(f.window->model()->rowCount(), 13);
        QVERIFY(!f.window->groupingLabel()->isVisible());
        // A grouping set here does not survive a reload.
        f.window->setGrouping(2);
        f.window->reread();  // a reload shows every account again
        QCOMPARE(f.window->grouping(), 0);
    }

    void copiesKeepNamesAndTheWholeSheetHasItsTitle() {
        Fixture f;
        f.window->showMonth(3);
        f.window->grid()->selectRow(7);
        f.action("MCopy")->trigger();
        // The row copy keeps the name, writes amounts without the thousands space, and writes zero
        // as 0.
        QCOMPARE(f.clipboard.Text(), std::string("361/1\tПокупці  України\t100.00\t0\t120.00\t150.00\t70.00\t0"));
        f.window->copyToClipboard();
        // The whole-sheet copy opens with the title line and a blank line.
        QVERIFY(f.clipboard.Text().rfind("Оборотний баланс за березень 2024 р..\r\n\r\n", 0) == 0);
    }

    // The printout is the sheet's, not the screen's: the same calls however
    // wide the grid's columns or large the window's font, and the same as
    // the command line's routine over the same figures and settings, so the
    // window's preview, PDF and paper lay out as srwcli does.
    void printoutDoesNotDependOnTheScreen() {
        Fixture f;
        f.window->show();
        f.window->showMonth(3);
        // The host keeps the routine instead of running it, so the test can run it into several
        // sinks.
        ui::PrintRoutine routine;
        f.window->setPrintHost([&](const ui::PrintRoutine& r) { routine = r; });
        f.action("N5")->trigger();
        RecordingSink first;
        routine(first);

        // Column c gets 40 + 60 × c pixels (40, 100, 160 and so on), widths unlike the defaults.
        for (int c = 0; c < OborotSheet::kColumns; ++c) f.window->grid()->setColumnWidth(c, 40 + 60 * c);
        QFont big = f.window->font();
        // A font set in pixels has no point size, so its pixel size is doubled instead.
        if (big.pointSize() > 0)
            big.setPointSize(big.pointSize() * 2);
        else
            big.setPixelSize(big.pixelSize() * 2);
        f.window->setFont(big);
        // The second trigger replaces routine with the one built for the changed window.
        f.action("N5")->trigger();
        RecordingSink second;
        routine(second);
        QCOMPARE(second.widths, first.widths);
        QCOMPARE(second.lines, first.lines);

        // In a session the interface language is the settings' language.
        f.options.Set("RLang", ui::UiLanguage() == Lang::Russian ? "1" : "0");
        // Rebuilds the print through the command-line route. The sheet's view comes from the
        // options, and the setup reads OBPrint with a default of 2 and BalGrp clamped to 0 through
        // kMaxGrouping.
        const OborotSheet sheet(f.chart, BuildItems(f.chart), ReportSource::OborotViewOf(f.options));
        OborotPrintSetup setup;
        setup.organisation = f.options.OrgName();
        setup.title = OborotPeriod::Make(PeriodKind::Month, 3).Title(f.options.Language(), 2024);
        setup.obPrint = f.options.GetInt("OBPrint", 2);
        setup.printGrouping = std::clamp(f.options.GetInt("BalGrp", 0), 0, OborotSheet::kMaxGrouping);
        RecordingSink cli;
        OborotReport::Print(cli, sheet, setup);
        QCOMPARE(first.widths, cli.widths);
        QCOMPARE(first.lines, cli.lines);
    }

    void accountDescriptionIsPlainText() {
        Fixture f;
        std::vector<ChartRecord> records = f.chart.Records();
        // The name carries markup, to show whether the info box renders it.
        records[4].SetName("<b>Запаси</b>");
        f.chart.Assign(records);
        f.window->show();
        f.window->showMonth(3);
        // Grid row 4 is the account at chart index 4, account 20.
        f.window->grid()->selectRow(4);
        f.action("Minfo")->trigger();
        auto* box = f.window->findChild<QMessageBox*>("InfoBox");
        QVERIFY(box);
        // Plain text shows the tags literally, so the box text starts with them inside the quotes.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(box->text().startsWith(QStringLiteral("Рахунок 20 \"<b>Запаси</b>\"")));
        box->close();
    }
};

QTEST_MAIN(TestTFOborot)
#include "tst_tfoborot.moc"
