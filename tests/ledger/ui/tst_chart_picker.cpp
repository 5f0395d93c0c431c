// The account picker: where it starts, the incremental search by code text,
// and how a choice is made or abandoned.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ledger/Chart.h"
#include "ledger/ui/AccountPicker.h"
#include "ledger/ui/ChartModel.h"
#include "storage/ui/UiText.h"

using namespace srw;
using srw::ui::AccountPicker;

namespace {

// Six codes are inserted and the chart ends up with eight rows, the extra two being 10 and 361;
// the row count checked below relies on this.
Chart SmallChart() {
    Chart chart;
    for (const char* code : {"10/1", "10/10", "20", "361/1", "361/2", "631"}) {
        ChartRecord r;
        r.SetCode(ParseCode(code));
        r.SetType('A');
        r.SetName(code);
        chart.InsertAccount(r);
    }
    return chart;  // 10, 10/1, 10/10, 20, 361, 361/1, 361/2, 631
}

QString Selected(const AccountPicker& p) { return QString::fromStdString(FormatCode(p.selectedCode())); }

} // namespace

class TestChartPicker : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test slot, so the window title can be compared in Russian.
    void init() { ui::SetUiLanguage(Lang::Russian); }

    void startsOnTheFirstMatch() {
        const Chart chart = SmallChart();
        AccountPicker p(chart, ChartView{});
        QCOMPARE(p.windowTitle(), QString("План счетов"));
        QCOMPARE(p.grid()->model()->rowCount(), 8);
        // With a default ChartView, column 2 is hidden and column 1 is shown.
        QVERIFY(p.grid()->isColumnHidden(2));
        QVERIFY(!p.grid()->isColumnHidden(1));
        // The picker opens on the first row.
        QCOMPARE(Selected(p), QString("10"));
        p.startAt(ParseCode("361"));
        QCOMPARE(Selected(p), QString("361"));  // the synthetic account before its sub-accounts
        p.startAt(ParseCode("361/2"));
        QCOMPARE(Selected(p), QString("361/2"));
        // A code that is not in the chart leaves the selection on the first row.
        p.startAt(ParseCode("99"));
        QCOMPARE(Selected(p), QString("10"));
    }

    void typingSearchesByCodeText() {
        const Chart chart = SmallChart();
        AccountPicker p(chart, ChartView{});
        QWidget* grid = p.grid();
        // Typed characters build up a search text matched against code text, so "36" already lands
        // on 361.
        QTest::keyClicks(grid, "36");
        QCOMPARE(Selected(p), QString("361"));
        QTest::keyClicks(grid, "1/2");
        QCOMPARE(Selected(p), QString("361/2"));
        QCOMPARE(p.searchText(), QString("361/2"));
        // A character that would match nothing is dropped from the search text, and the selection
        // stays where it was.
        QTest::keyClicks(grid, "9");  // finds nothing: dropped
        QCOMPARE(p.searchText(), QString("361/2"));
        QCOMPARE(Selected(p), QString("361/2"));
        // Space clears the search text, so the next keys start a new search; "10/1" followed by
        // "0" then moves from 10/1 to 10/10.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(p.searchText(), QString());
        QTest::keyClicks(grid, "10/1");
        QCOMPARE(Selected(p), QString("10/1"));
        QTest::keyClicks(grid, "0");
        QCOMPARE(Selected(p), QString("10/10"));
    }

    void enterChoosesAndEscapeAbandons() {
        const Chart chart = SmallChart();
        AccountCode code = ParseCode("20");
        // The zero-delay timer fires once PickAccount's modal dialog is running. It types into the
        // dialog and presses Return, which chooses 631 and writes it to code.
        QTimer::singleShot(0, [] {
            auto* p = qobject_cast<AccountPicker*>(QApplication::activeModalWidget());
            QVERIFY(p);
            QTest::keyClicks(p->grid(), "63");
            QTest::keyClick(p->grid(), Qt::Key_Return);
        });
        QVERIFY(AccountPicker::PickAccount(chart, ChartView{}, code));
        QCOMPARE(QString::fromStdString(FormatCode(code)), QString("631"));

        QTimer::singleShot(0, [] {
            auto* p = qobject_cast<AccountPicker*>(QApplication::activeModalWidget());
            QVERIFY(p);
            QTest::keyClicks(p->grid(), "1");
            QTest::keyClick(p->grid(), Qt::Key_Escape);
        });
        // Escape ends the dialog with false and leaves code at 631.
        QVERIFY(!AccountPicker::PickAccount(chart, ChartView{}, code));
        QCOMPARE(QString::fromStdString(FormatCode(code)), QString("631"));
    }
};

// QTEST_MAIN builds the QApplication that the modal dialogs need and runs each slot.
QTEST_MAIN(TestChartPicker)
#include "tst_chart_picker.moc"
