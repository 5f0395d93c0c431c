// The recalculation window: progress while the worker runs, the abort
// button stops the run and the month stays stale.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <thread>

#include "balances/test_mb_kit.h"
#include "balances/ui/TFMBCalc.h"
#include "ledger/Options.h"

using namespace srw;
using namespace srw::mbtest;

namespace {

// An analytic step slow enough to be caught running.
class SlowStep final : public MbAnalyticStep {
public:
    // Nothing is prepared per month; only the step's delay matters to these tests.
    void BeforeRead(int) override {}
    // Each call sleeps 2 ms, so a month with Fill's 2000 entries runs long enough for the probe to
    // sample progress and for the abort timer to fire mid-run.
    bool Step(int, const ChartRecord&, const TTran&, double&, double&) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }
};

// 400 accounts, 100 to 499, each debited five times by the 2000 entries (i = 401 gives 100 + 1 =
// 101), all credited to 100 with sum 1.
void Fill(Company& co) {
    std::vector<ChartRecord> rows;
    for (int i = 0; i < 400; ++i) rows.push_back(Row(std::to_string(100 + i).c_str(), "", 'S', 2));
    co.chart.Assign(rows);
    std::vector<tranz> t;
    for (int i = 0; i < 2000; ++i) t.push_back(Tr(Code(std::to_string(100 + i % 400).c_str()), Code("100"), 1));
    co.Post(1, t);
}

} // namespace

class TestTFMBCalc : public QObject {
    Q_OBJECT
private slots:
    void showsProgressAndFinishes() {
        Company co;
        Fill(co);
        SlowStep slow;
        co.env.analytic = &slow;
        // The setup function is called by the window at each Run; here it returns a default
        // MbSetup, so no settings are read.
        ui::TFMBCalc w([] { return MbSetup{}; }, &co.prompt);
        int seenProgress = 0;
        QString seenInfo;
        QTimer probe;
        // Run keeps the event loop turning, so this 5 ms timer fires during the work: it keeps the
        // highest gauge value and the first info text, and checks that the window is shown
        // meanwhile.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            seenProgress = std::max(seenProgress, w.gauge()->value());
            if (seenInfo.isEmpty()) seenInfo = w.infoLabel()->text();
            QVERIFY(w.isVisible());
        });
        probe.start(5);
        // Run hands the work the window's status sink, observer and prompt; the environment is
        // pointed at them here and pointed back afterwards, before the next MbCalc is built.
        const Result r = w.Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
            co.env.journal.status = &sink;
            co.env.observer = &observer;
            co.env.journal.prompt = &prompt;
            return MbCalc(co.env).RecalcMonths(1, 1);
        });
        QVERIFY2(r.ok(), r.message().c_str());
        QVERIFY(seenProgress > 0);
        QVERIFY(seenInfo.contains(QStringLiteral("Главную книгу")));
        QVERIFY(!w.isVisible());
        co.env.journal.status = nullptr;
        co.env.observer = nullptr;
        co.env.journal.prompt = &co.prompt;
        // A first month to calculate of 2 means January is now current.
        QCOMPARE(MbCalc(co.env).FirstMonthToCalc(), 2);
    }

    void abortStopsTheRunAndLeavesTheMonthStale() {
        Company co;
        Fill(co);
        SlowStep slow;
        co.env.analytic = &slow;
        ui::TFMBCalc w([] { return MbSetup{}; }, &co.prompt);
        bool secondRefused = false;
        // After 100 ms, while the first run is still stepping, a second Run must be refused; only
        // then is abort clicked.
        QTimer::singleShot(100, &w, [&] {
            secondRefused = !w.Run([](StatusSink&, MbCalcObserver&, UserPrompt&) { return Result::Ok(); }).ok();
            QTest::mouseClick(w.abortButton(), Qt::LeftButton);
        });
        const Result r = w.Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
            co.env.journal.status = &sink;
            co.env.observer = &observer;
            co.env.journal.prompt = &prompt;
            return MbCalc(co.env).RecalcMonths(1, 1);
        });
        QVERIFY(secondRefused);
        QVERIFY(!r.ok());
        QCOMPARE(QString::fromStdString(r.message()), QString::fromStdString(MbCalc::AbortText(Lang::Russian)));
        co.env.journal.status = nullptr;
        co.env.observer = nullptr;
        co.env.journal.prompt = &co.prompt;
        // The aborted run leaves January stale: the first month to calculate is still 1.
        QCOMPARE(MbCalc(co.env).FirstMonthToCalc(), 1);
    }

    void takesTheFontOfTheSettingsAtEveryRun() {
        // A family the machine really has under that name: an alias such as
        // "Serif" is listed by the database but resolves to another family.
        QString family;
        // Picks the first family that resolves to itself and differs from the application default,
        // so that comparing families proves the setting was applied.
        for (const QString& f : QFontDatabase::families())
            if (QFontDatabase::hasFamily(f) && QFontInfo(QFont(f)).family() == f && f != QApplication::font().family()) {
                family = f;
                break;
            }
        if (family.isEmpty()) QSKIP("no font installed besides the default one");
        Options options;
        options.Set("Main_fontP", family.toStdString());
        options.Set("Main_fontPSz", "14");
        ui::TFMBCalc w([&] {
            MbSetup s;
            s.options = &options;
            return s;
        }, nullptr);
        QVERIFY(w.Run([](StatusSink&, MbCalcObserver&, UserPrompt&) { return Result::Ok(); }).ok());
        QCOMPARE(w.font().family(), family);
        QCOMPARE(w.font().pointSize(), 14);
        // Only the size changes between the runs; 9 points afterwards shows the settings are read
        // again at every Run.
        options.Set("Main_fontPSz", "9");
        QVERIFY(w.Run([](StatusSink&, MbCalcObserver&, UserPrompt&) { return Result::Ok(); }).ok());
        QCOMPARE(w.font().pointSize(), 9);
    }

    void shortcutsAbortToo() {
        ui::TFMBCalc w([] { return MbSetup{}; }, nullptr);
        for (const char* name : {"N1", "N2"}) {
            // The flag is cleared before each action, so the second check cannot pass on the first
            // action's request.
            w.ClearAbort();
            w.findChild<QAction*>(name)->trigger();
            QVERIFY(w.AbortRequested());
        }
    }
};

QTEST_MAIN(TestTFMBCalc)
#include "tst_tfmbcalc.moc"
