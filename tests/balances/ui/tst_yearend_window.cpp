// The year end as the main window runs it: on the recalculation window's
// worker, questions carried to the GUI thread. A December that cannot be
// made current because January has a transaction on an account missing
// from the chart is reported as incomplete, never as a success, and the
// wrong-accounts list follows the run.

#include <QtTest>

#include <chrono>
#include <filesystem>

#include "balances/YearEndRun.h"
#include "balances/test_closing_fixture.h"
#include "balances/ui/TFMBCalc.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"

using namespace srw;
using namespace srw::closing_test;

class TestYearEndWindow : public QObject {
    Q_OBJECT
private slots:
    void wrongAccountsMakeTheTransferIncomplete() {
        DataDir dir;
        QVERIFY(WriteSmallYear(dir, {"10", "99"}));

        const Options options = SettingsWith(0);
        ScriptPrompt person({}, true);  // says yes to everything
        ui::TFMBCalc window([&] {
            MbSetup s;
            s.options = &options;
            return s;
        }, &person);
        int wrongRows = -1;
        window.setWrongAccountsHandler([&](const WrongTranList& list) { wrongRows = list.RowCount(); });
        YearEnd::Report report;
        bool selectedOnGuiThread = false;
        const Result r = window.Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
            YearEndRequest request;
            request.setup.options = &options;
            request.setup.currentFolder = dir.Folder();
            request.setup.mayRecalc = true;
            request.setup.prompt = &prompt;
            request.year = 2025;
            request.status = &sink;
            request.observer = &observer;
            request.selectPeriod = [&](int, int) { selectedOnGuiThread = QThread::currentThread() == qApp->thread(); };
            report = RunYearEnd(request);
            return Result::Ok();
        });
        QVERIFY(r.ok());
        QCOMPARE(report.outcome, YearEnd::Outcome::DoneIncomplete);
        QVERIFY(!report.decemberCurrent);
        QVERIFY(QString::fromStdString(report.message).contains(QStringLiteral("не полностью")));
        QVERIFY(!selectedOnGuiThread);  // the worker's call: the main window marshals it
        QCOMPARE(wrongRows, 1);
        // The questions came to the person: confirm, recalculate, carry anyway.
        QCOMPARE(person.questions.front(), YearEnd::ConfirmText(Lang::Russian, 2026));
        QCOMPARE(person.questions.back(), YearEnd::IncompleteText(Lang::Russian, 2026, 2));
    }
};

QTEST_MAIN(TestYearEndWindow)
#include "tst_yearend_window.moc"
