// The balance window over the hand-computed fixture: the two sides, the
// totals, the commands of the side under the cursor, copy.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QMessageBox>
#include <QTableView>
#include <QtTest>

#include "reports/report_fixture.h"
#include "reports/ui/QbalansModel.h"
#include "reports/ui/TFQBalans.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::reporttest;

class TestTFQBalans : public QObject {
    Q_OBJECT
private slots:
    void showsBothSidesAndActsOnTheSideUnderTheCursor() {
        ui::SetUiLanguage(Lang::Ukrainian);
        Chart chart;
        BuildChart(chart);
        Options options;
        // With mode 0, the window shows the same sides as the ByAccounts sheet.
        options.Set("BalansMode", "0");
        ScriptedPrompt prompt;
        MemoryClipboard clipboard;
        std::vector<int> checked;
        ui::TFQBalans w(chart, options, prompt, clipboard, std::string(), 2024);
        QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Items exist only for a period ending in month 3; any other period fails to load.
        w.setItemSource([&](const OborotPeriod& p, std::vector<obitem>& out) {
            if (p.Last() != 3) return false;
            out = BuildItems(chart);
            return true;
        });
        w.setLedgerCheck([&](int m) {
            checked.push_back(m);
            return true;
        });
        w.show();
        w.showMonth(3);
        QCOMPARE(checked, std::vector<int>{3});
        QCOMPARE(w.windowTitle(), QStringLiteral("Баланс за березень"));
        // The sheet's heading row moves into the header, so sheet rows 1 to 5 become model rows 0
        // to 4.
        QCOMPARE(w.model()->rowCount(), 5);
        QCOMPARE(w.model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("ПАСИВ"));
        QCOMPARE(w.model()->index(4, 1).data().toString(), QStringLiteral("разом актив"));
        QCOMPARE(w.model()->index(4, 5).data().toString(), QStringLiteral("1 600.00"));
        for (const char* name : {"NMB", "NSynt", "NAnal", "NAnalize"}) QVERIFY2(!w.findChild<QAction*>(name)->isEnabled(), name);

        w.grid()->setCurrentIndex(w.model()->index(0, 4));  // liabilities: 361 with its credit rest
        // currentAccount follows the side of the current column and gives -1 on a blank cell.
        QCOMPARE(w.currentAccount(), 6);
        w.grid()->setCurrentIndex(w.model()->index(3, 4));  // blank cell below the shorter side
        QCOMPARE(w.currentAccount(), -1);
        // Column 1 is on the asset side, and model row 1 holds account 20, chart index 4.
        w.grid()->setCurrentIndex(w.model()->index(1, 1));
        QCOMPARE(w.currentAccount(), 4);
        w.findChild<QAction*>("Ninfo")->trigger();
        auto* box = w.findChild<QMessageBox*>("InfoBox");
        QVERIFY(box);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->close();

        // Model row 3 is sheet row 4, so the copy matches CopyBlock for that row: three empty
        // fields for the blank liability side.
        w.grid()->selectionModel()->select(QItemSelection(w.model()->index(3, 0), w.model()->index(3, 5)),
                                           QItemSelectionModel::ClearAndSelect);
        w.findChild<QAction*>("NCopy")->trigger();
        QCOMPARE(clipboard.Text(), std::string("361\tРозрахунки з покупцями\t70.00\t\t\t"));

        w.setMode(1);  // sub-accounts instead of their summary rows
        QCOMPARE(w.model()->index(0, 0).data().toString(), QStringLiteral("10/1"));
    }
};

QTEST_MAIN(TestTFQBalans)
#include "tst_tfqbalans.moc"
