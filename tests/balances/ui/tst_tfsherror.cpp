// The wrong-accounts window: a recalculation that meets accounts missing
// from the chart hands their transactions to the window after the run, and
// the window lists, relabels and copies them.

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "balances/WrongTranList.h"
#include "balances/test_mb_kit.h"
#include "balances/ui/TFMBCalc.h"
#include "balances/ui/TFshError.h"
#include "balances/ui/WrongTranModel.h"
#include "storage/common/Clipboard.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::mbtest;

namespace {

// March: two good transactions and two whose accounts the chart lacks
// (one on the debit side, one on both sides).
void Fill(Company& co) {
    co.chart.Assign({Row("301", "", 'A'), Row("631", "", 'P')});
    tranz doc = Tr(Code("999", "1"), Code("631"), 75.5, 9);
    doc.SetDoc("AB12");
    co.Post(3, {Tr(Code("301"), Code("631"), 100, 2), doc, Tr(Code("301"), Code("631"), 5, 3),
                Tr(Code("888"), Code("777"), 1, 4)});
}

WrongTranList ListOf(Company& co) {
    WrongTranList seen;
    bool called = false;
    ui::TFMBCalc w([] { return MbSetup{}; }, &co.prompt);
    w.setWrongAccountsHandler([&](const WrongTranList& l) {
        seen = l;
        called = true;
    });
    const Result r = w.Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
        co.env.journal.status = &sink;
        co.env.observer = &observer;
        co.env.journal.prompt = &prompt;
        return MbCalc(co.env).RecalcMonths(3, 3);
    });
    co.env.journal.status = nullptr;
    co.env.observer = nullptr;
    co.env.journal.prompt = &co.prompt;
    if (r.ok() || !called) qWarning("the run did not report the wrong accounts");
    return seen;
}

} // namespace

class TestTFshError : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::SetUiLanguage(Lang::Russian); }

    void runHandsOverTheTransactionsOfWrongAccounts() {
        Company co;
        Fill(co);
        const WrongTranList list = ListOf(co);
        QCOMPARE(list.Month(), 3);
        QCOMPARE(list.RowCount(), 2);
        // Record numbers of the month file, in file order.
        QCOMPARE(list.Entry(0).recNo, 2);
        QCOMPARE(list.Entry(1).recNo, 4);
        QCOMPARE(QString::fromStdString(list.Cell(0, WrongTranList::Debit)), QStringLiteral("999/1"));
        QCOMPARE(QString::fromStdString(list.Cell(0, WrongTranList::Missing)), QStringLiteral("999/1"));
        QCOMPARE(QString::fromStdString(list.Cell(0, WrongTranList::Document)), QStringLiteral("AB12"));
        QCOMPARE(QString::fromStdString(list.Cell(0, WrongTranList::Day)), QStringLiteral("9"));
        QCOMPARE(QString::fromStdString(list.Cell(1, WrongTranList::Missing)), QStringLiteral("888, 777"));
        // The good transactions were posted all the same.
        QCOMPARE(MbCalc(co.env).FirstMonthToCalc(), 4);
    }

    void windowListsRelabelsAndCopies() {
        Company co;
        Fill(co);
        ui::TFshError w(ListOf(co), nullptr);
        QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(w.model()->rowCount(), 2);
        QCOMPARE(w.model()->data(w.model()->index(0, WrongTranList::Sum)).toString(), QStringLiteral("75.50"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Неверные счета в проводках"));
        QCOMPARE(w.monthLabel()->text(), QStringLiteral("Главная книга за март:"));
        QVERIFY(!w.findButton()->isEnabled());  // no error search installed

        ui::SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(w.windowTitle(), QStringLiteral("Помилкові рахунки у проводках"));
        QCOMPARE(w.monthLabel()->text(), QStringLiteral("Головна книга за березень:"));
        QCOMPARE(w.model()->headerData(WrongTranList::Sum, Qt::Horizontal).toString(), QStringLiteral("сума"));

        MemoryClipboard clip;
        ui::TFshError copying(w.model()->list(), &clip);
        copying.findChild<QAction*>("CopyAction")->trigger();
        const QStringList lines = QString::fromStdString(clip.Text()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);  // caption, month, header, two rows, stamp
        QVERIFY(lines[3].startsWith(QStringLiteral("75.50\t999/1\t631\t9\tAB12\t2\t999/1")));
        QVERIFY(lines[5].startsWith(QStringLiteral("надруковано ")));
    }

    void findButtonHandsTheMonthToTheErrorSearchAndCloses() {
        Company co;
        Fill(co);
        ui::TFshError w(ListOf(co), nullptr);
        int asked = 0;
        w.setFindErrors([&](int month) { asked = month; });
        QVERIFY(w.findButton()->isEnabled());
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.findButton(), Qt::LeftButton); });
        w.exec();
        QCOMPARE(asked, 3);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestTFshError)
#include "tst_tfsherror.moc"
