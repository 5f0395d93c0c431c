// The windows program's start on a data folder: which year it opens, what
// it says, and that it writes nothing into the folder but its work log line.

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "ledger/AccountCode.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/ChartRecord.h"
#include "ledger/Options.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/ui/QtPrompt.h"
#include "shell/ui/QtStatusSink.h"
#include "shell/ui/ShellStartupHost.h"
#include "shell/ui/TFSR.h"
#include "storage/Tdbf.h"
#include "storage/common/Dates.h"
#include "storage/common/UserPrompt.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowFit.h"
#include "storage/ui/WindowPlace.h"

using namespace srw;
using namespace srw::ui;

namespace {

// Every file of the folder with its size and time of last change.
std::map<QString, std::pair<qint64, QDateTime>> Snapshot(const QString& folder) {
    // Keyed by file name, with hidden files included; size and change time together reveal a file
    // that was created, removed or rewritten.
    std::map<QString, std::pair<qint64, QDateTime>> files;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        files[f.fileName()] = {f.size(), f.lastModified()};
    return files;
}

// Saves a one-account chart for the year; a QVERIFY in a void helper returns from the helper and
// records the failure for the running test.
void SaveChart(const QString& folder, int year) {
    Chart chart;
    ChartRecord r;
    r.SetCode(AccountCode::FromParts("301", ""));
    r.SetType('A');
    r.SetName("Каса");
    QVERIFY(chart.InsertAccount(r));
    ScriptedPrompt quiet(true);
    QVERIFY(ChartFile(folder.toStdString(), year).Save(chart, quiet, Lang::Ukrainian).ok());
}

void SaveJournal(const QString& folder, int year, int month) {
    Tdbf t;
    t.AddField("DAY", 'C', 0, 1);
    // The month is written with two digits: month 11 gives "bk_11_" followed by the year's suffix
    // and ".dbf", and month 3 would give "bk_03_".
    const std::string name = std::string("bk_") + (month < 10 ? "0" : "") + std::to_string(month) + "_" +
                             YearSuffix(year) + ".dbf";
    t.SetFileName(QDir(folder).filePath(QString::fromStdString(name)).toStdString());
    QVERIFY(t.CreateFile());
    const char day = 1;
    // A single one-byte record is enough for the month to count as having transactions.
    QVERIFY(t.AppendData(&day));
}

// A session file as a workstation leaves it: Ukrainian, the work log on.
void SaveSettings(const QString& folder) {
    Options options;
    options.Set("RLang", "0");
    QVERIFY(options.Save(folder.toStdString()).ok());
}

// The members are declared so that the window, which is given the session and a pointer to the
// options, is destroyed before both of them.
struct Started {
    Session session;
    Options options;
    std::unique_ptr<TFSR> window;
    StartupOutcome outcome;
};

void Start(const QString& folder, const std::vector<std::string>& args, Started& s) {
    // The window is made first because the host is given a pointer to it; the host itself lives
    // only for the length of Run.
    s.window = std::make_unique<TFSR>(s.session, &s.options, folder.toStdString());
    ShellStartupHost host(s.options, s.session, folder.toStdString(), s.window.get());
    Startup startup(host, s.window->prompt(), s.window->status());
    s.outcome = startup.Run(ParseCommandLine(args), s.session);
}

} // namespace

class TestStartupYear : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(store_.isValid());
        // Window places go to a file in a folder kept for the whole run, so sizes saved by one
        // test stay out of the user's own store, and the last test can see a size come back.
        SetWindowStoreFile(store_.filePath(QStringLiteral("windows.ini")));
    }
    void init() { SetUiLanguage(Lang::Ukrainian); }

    void opensTheLatestYearWithAChartAndWritesNothing() {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        // Only last year gets a chart and a November journal, so the start must pass over the
        // clock's year.
        const int last = today.year() - 1;
        SaveSettings(dir.path());
        SaveChart(dir.path(), last);
        SaveJournal(dir.path(), last, 11);
        const auto before = Snapshot(dir.path());

        Started s;
        Start(dir.path(), {}, s);
        QVERIFY(!s.outcome.quit);
        QCOMPARE(s.session.period.year(), last);
        QCOMPARE(s.session.period.month(), 11);  // its last month with transactions
        QCOMPARE(s.window->yearBox()->currentText(), QString::number(last));
        QCOMPARE(s.window->chart().AccountCount(), 1);
        QVERIFY(s.window->action(MenuId::Turnover)->isEnabled());
        const QString said = QStringLiteral("На %1 рік плану рахунків немає: відкрито %2 рік, останній з планом рахунків")
                                 .arg(today.year())
                                 .arg(last);
        QCOMPARE(s.window->startYearText(), said);
        auto* status = s.window->findChild<QLabel*>(QStringLiteral("StatusMes"));
        // The status label is filled through the event loop, so the comparison is retried until it
        // matches.
        QTRY_COMPARE(status->text(), said);

        // Nothing was created or changed but the work log's start line.
        auto after = Snapshot(dir.path());
        // The log did not exist before the start: erase must find exactly one entry, and with it
        // removed the rest must equal the first snapshot.
        QVERIFY(after.erase(QStringLiteral("SRW.LOG")) == 1);
        QVERIFY(after == before);
    }

    void aYearOnTheCommandLineIsTakenAsItIsAndNothingIsCreatedForIt() {
        QTemporaryDir dir;
        const int year = QDate::currentDate().year();
        SaveSettings(dir.path());
        SaveChart(dir.path(), year - 1);
        const auto before = Snapshot(dir.path());

        Started s;
        // In 2025, for example, the argument is "/Y2025"; that year is opened even though only the
        // year before it has a chart.
        Start(dir.path(), {"/Y" + std::to_string(year)}, s);
        QCOMPARE(s.session.period.year(), year);
        QCOMPARE(s.window->chart().AccountCount(), 0);
        QVERIFY(s.window->startYearText().isEmpty());
        QVERIFY(!s.window->action(MenuId::Turnover)->isEnabled());
        auto after = Snapshot(dir.path());
        // Whether the log was written is not checked here; it is only left out of the comparison.
        after.erase(QStringLiteral("SRW.LOG"));
        QVERIFY2(after == before, "no empty chart file for the year named");
    }

    void aFolderWithoutAnyChartSaysSoAndStaysInTheClocksYear() {
        QTemporaryDir dir;
        SaveSettings(dir.path());
        Started s;
        Start(dir.path(), {}, s);
        QCOMPARE(s.session.period.year(), QDate::currentDate().year());
        QVERIFY(s.window->startYearText().startsWith(QStringLiteral("Плану рахунків немає в жодному році")));
        // No chart file is created for the clock's year; its name takes the year suffix from
        // YearSuffix, as the journal names do.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("shetw%1.dbf")
                                                    .arg(QString::fromStdString(YearSuffix(QDate::currentDate().year()))))));
    }

    // The turnover sheet opens showing all its columns and comes back, on
    // this workstation, at the size it was left at.
    void aReportWindowOpensAtItsColumnsAndComesBackAsItWasLeft() {
        QTemporaryDir dir;
        const int year = QDate::currentDate().year();
        SaveSettings(dir.path());
        SaveChart(dir.path(), year);
        Started s;
        Start(dir.path(), {}, s);
        s.window->resize(1600, 1000);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        // An empty ledger may make the sheet ask: every box is answered.
        QTimer closer;
        // Closes any modal box every 20 ms, so a question the report asks cannot block the trigger
        // below.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(20);

        s.window->action(MenuId::Turnover)->trigger();
        QMdiSubWindow* frame = s.window->mdiArea()->activeSubWindow();
        QVERIFY(frame);
        auto* grid = frame->widget()->findChild<QTableView*>();
        QVERIFY(grid);
        // The viewport may fall short of the columns' total width by the grid's frame on both
        // sides plus a margin of 40 pixels.
        QVERIFY2(grid->viewport()->width() >= GridWidth(grid) - 2 * grid->frameWidth() - 40,
                 "every column is in view");
        QVERIFY(frame->height() > 400);

        frame->resize(900, 500);
        frame->close();
        // A closed subwindow may leave the list only once events are processed, so the check is
        // retried.
        QTRY_VERIFY(s.window->mdiArea()->subWindowList().isEmpty());
        s.window->action(MenuId::Turnover)->trigger();
        QMdiSubWindow* again = s.window->mdiArea()->activeSubWindow();
        QVERIFY(again);
        // The second sheet opens at the size the first one had when it closed, as read back from
        // the window store.
        QCOMPARE(again->size(), QSize(900, 500));
        closer.stop();
    }

private:
    QTemporaryDir store_;
};

QTEST_MAIN(TestStartupYear)
#include "tst_startup_year.moc"
