/*
 * Builds the main window over a fresh session, a fresh set of options and a temporary folder for
 * each test. It checks the caption, the selectors, the menu actions and their enabled state, the
 * language switch and how period changes reach the MDI children. FakeReport and RefusingChild
 * serve as child windows: the first counts the calls the frame makes on a report, and the second
 * refuses to close, so a year change can be seen to stop. Tests change the session or the rights
 * directly, then call applySettings or syncPeriod so that the window takes them up.
 */
#include <QTemporaryDir>

#include "ledger/AccountCode.h"
#include "ledger/Chart.h"
#include "ledger/ChartRecord.h"
#include "ledger/ChartFile.h"
#include "storage/common/UserPrompt.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QtTest>

#include "ledger/Options.h"
#include "shell/Session.h"
#include "shell/ui/ReportWindow.h"
#include "shell/ui/TFSR.h"
#include "shell/ui/TFTE.h"
#include "shell/ui/TMonthBox.h"
#include "storage/ui/UiText.h"

using namespace srw;
using namespace srw::ui;

namespace {

// A report child that records what the main window told it.
class FakeReport : public QWidget, public ReportWindow {
public:
    void reread() override { ++rereads; }
    // Each period is kept as the month plus 100 times the year, so March 2024 is recorded as
    // 202403.
    void workingPeriodChanged(const WorkingPeriod& p) override { periods.append(p.month() + 100 * p.year()); }
    void copyToClipboard() override { ++copies; }
    void print() override { ++prints; }
    int rereads = 0, copies = 0, prints = 0;
    QList<int> periods;
};

// A child with work it will not give up (the user said "cancel").
class RefusingChild : public QWidget {
protected:
    // Ignoring the event keeps the subwindow open when the frame asks its children to close.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// Collects the top-level menu captions in menu-bar order.
QStringList MenuTitles(QMenuBar* bar) {
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    return titles;
}

} // namespace

class TestTFSR : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SetUiLanguage(Lang::Russian);
        session = Session{};
        // Day 15 of June 2024; the year selector and the month box are checked against this date.
        session.period = WorkingPeriod(2024, 6, 15);
        session.user.nick = "ivan";
        session.rights.setLevel(RightsLevel::Chief);
        options = std::make_unique<Options>();
        QVERIFY(options->Set("ConstOrgName", "ТОВ Ромашка"));
        // The frame creates the year's chart file when there is none: give
        // it a folder of its own.
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        // Options was replaced above only after cleanup had destroyed the previous window, which
        // holds a pointer to it.
        window = std::make_unique<TFSR>(session, options.get(), folder->path().toStdString());
        window->resize(1800, 900);
        window->show();
    }
    void cleanup() {
        // The window goes before the folder it may have written into, and before the next init
        // replaces the options it points to.
        window.reset();
        folder.reset();
    }

    void showsTitleToolBarSelectorsAndStatusLine() {
        // The caption joins a fixed name, the organisation name and then, after padding spaces,
        // the user's nick in angle brackets.
        QCOMPARE(window->windowTitle(), QStringLiteral("Сальдор ТОВ Ромашка              <ivan>"));
        QVERIFY(window->findChild<QToolBar*>(QStringLiteral("ToolBar")));
        auto* month = window->findChild<TMonthBox*>(QStringLiteral("MonthBox1"));
        QVERIFY(month);
        QCOMPARE(month->count(), 12);
        QCOMPARE(month->month(), 6);
        QCOMPARE(month->itemText(0), QStringLiteral("январь"));
        auto* year = window->findChild<QComboBox*>(QStringLiteral("YearBox"));
        QVERIFY(year);
        // There are three years: the one before the working year, the working year itself and the
        // one after it.
        QCOMPARE(year->count(), 3);
        QCOMPARE(year->itemText(0), QStringLiteral("2023"));
        QCOMPARE(year->currentText(), QStringLiteral("2024"));
        QCOMPARE(year->itemText(2), QStringLiteral("2025"));
        auto* quick = window->findChild<QComboBox*>(QStringLiteral("QuickSh"));
        QVERIFY(quick);
        QVERIFY(!quick->isVisible());  // empty
        window->setQuickAccounts({QStringLiteral("361/    C Покупці")});
        // Visibility follows the filled list and may take effect only after events are processed,
        // so the check is retried.
        QTRY_VERIFY(quick->isVisible());
        auto* mes = window->findChild<QLabel*>(QStringLiteral("StatusMes"));
        auto* bar = window->findChild<QProgressBar*>(QStringLiteral("Progress"));
        QVERIFY(mes && bar);
        QVERIFY(!mes->isVisible());
        QVERIFY(!bar->isVisible());
        // Without a user the caption is only the name.
        session.user.nick.clear();
        window->applySettings();
        QCOMPARE(window->windowTitle(), QStringLiteral("Сальдор ТОВ Ромашка"));
    }

    void laterCommandsAreDisabledActionsWithTheirShortcuts() {
        // Present, with captions and shortcuts, but disabled: their windows come later.
        struct Item {
            MenuId id;
            const char* caption;
            const char* keys;
        };
        // An empty key string gives an empty QKeySequence, so the items listed with "" must have
        // no shortcut.
        const Item later[] = {{MenuId::Operations, "операции", "Ctrl+O"},
                              {MenuId::TransactionDirectory, "проводки", "Alt+T"},
                              {MenuId::Directories, "справочники", "Alt+W"},
                              {MenuId::YearEnd, "конец года", ""},
                              {MenuId::Turnover, "обороты и Главная Книга", ""},
                              {MenuId::SystemUtilities, "системные утилиты (RI Diruzo)", "Ctrl+Shift+F8"}};
        for (const Item& it : later) {
            QAction* a = window->action(it.id);
            QVERIFY2(a, it.caption);
            // Captions are UTF-8 literals with Cyrillic letters, while key names are plain Latin.
            QCOMPARE(a->text(), QString::fromUtf8(it.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(it.keys)));
            QVERIFY2(!a->isEnabled(), it.caption);
        }
        // Tool-bar buttons of later windows, and print/copy without a report child.
        for (MenuId id : {MenuId::Operations, MenuId::Turnover, MenuId::Print, MenuId::Copy, MenuId::RecalculateReports})
            QVERIFY(!window->button(id)->isEnabled());
        // What this build does is enabled.
        for (MenuId id : {MenuId::Exit, MenuId::SelectMonth, MenuId::Editor, MenuId::Cascade, MenuId::Settings,
                          MenuId::About, MenuId::ChartOfAccounts, MenuId::CloseMonth})
            QVERIFY(window->action(id)->isEnabled());
        QCOMPARE(window->action(MenuId::Settings)->shortcut(), QKeySequence(QStringLiteral("Ctrl+F8")));
        // The calculator is a permanent window, shown by its command.
        QAction* calc = window->action(MenuId::Calculator);
        QVERIFY(calc->isEnabled());
        QCOMPARE(calc->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
        calc->trigger();
        QWidget* calculator = window->findChild<QWidget*>(QStringLiteral("TFCalc"));
        // The calculator may be a top-level window rather than a child of the frame, so the
        // top-level widgets are also searched by class name.
        if (!calculator)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("srw::ui::TFCalc")) calculator = w;
        QVERIFY(calculator);
        QVERIFY(calculator->isVisible());
        QCOMPARE(window->action(MenuId::SelectMonth)->shortcut(), QKeySequence(QStringLiteral("F8")));
        // Recalculation: no calculator is linked into this build.
        QVERIFY(!window->action(MenuId::Recalculate)->isEnabled());
        // The archive menu is the chief accountant's.
        QVERIFY(window->action(MenuId::Archive)->isVisible());
        // Rights are lowered on the shared session and take effect only through applySettings.
        session.rights.setLevel(RightsLevel::View);
        window->applySettings();
        QVERIFY(!window->action(MenuId::Archive)->isVisible());
        QVERIFY(!window->action(MenuId::CloseMonth)->isEnabled());  // the chief accountant's
        // A hidden item is reached by its keys alone.
        QVERIFY(!window->action(MenuId::TaxNumber)->isVisible());
        QAction* keys = window->hiddenShortcut(MenuId::TaxNumber);
        QVERIFY(keys && keys->isEnabled() && keys->isVisible());
        QCOMPARE(keys->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));
        // The shortcut action is added to the window itself, so its keys still work while the menu
        // item is hidden.
        QVERIFY(window->actions().contains(keys));
        // Administrator-only items stay hidden without administrator mode.
        QVERIFY(!window->action(MenuId::DeleteLog)->isVisible());
    }

    void chartCommandOpensOneChartWindow() {
        QAction* chart = window->action(MenuId::ChartOfAccounts);
        QCOMPARE(chart->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
        chart->trigger();
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(window->mdiArea()->activeSubWindow()->widget()->inherits("srw::ui::TFPlan"));
        chart->trigger();  // the open window comes forward, no second one
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    }

    void chartFollowsTheYearTheStartSets() {
        // A chart for 2023 only: the frame shows it once the command line
        // has set that year, and an empty one for the year before.
        Chart chart;
        ChartRecord r;
        r.SetCode(AccountCode::FromParts("301", ""));
        r.SetType('A');
        r.SetName("Каса");
        QVERIFY(chart.InsertAccount(r));
        ScriptedPrompt quiet(true);
        ChartFile file(folder->path().toStdString(), 2023);
        QVERIFY(file.Save(chart, quiet, Lang::Russian).ok());

        // The window opened on 2024, which has no chart file in this folder.
        QCOMPARE(window->chart().AccountCount(), 0);
        session.period.setYear(2023);
        // Setting the year on the session alone does not reload anything; syncPeriod makes the
        // frame read the 2023 chart.
        window->syncPeriod();
        QCOMPARE(window->chart().AccountCount(), 1);
        window->setWorkingYear(2024);
        QCOMPARE(window->chart().AccountCount(), 0);
    }

    void languageSwitchRelabelsMenusAndOpenChildrenAtOnce() {
        auto* editor = qobject_cast<TFTE*>(window->openTextEditor());
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("редактор"));
        QCOMPARE(MenuTitles(window->menuBar()),
                 QStringList({"данные", "отчеты", "настройка", "окна", "справки"}));

        SetUiLanguage(Lang::Ukrainian);
        QCOMPARE(MenuTitles(window->menuBar()), QStringList({"дані", "звіти", "настройка", "вікна", "довідки"}));
        QCOMPARE(window->action(MenuId::Recalculate)->text(), QStringLiteral("перерахунок"));
        for (const MenuEntry& e : MainMenuEntries()) {
            if (e.kind == MenuKind::Separator) continue;
            // Separators have no action of their own, so only the other entries are compared with
            // their Ukrainian captions.
            QCOMPARE(window->action(e.id)->text(), QString::fromUtf8(e.uk));
        }
        QCOMPARE(window->action(MenuId::CashRegister)->text(), QStringLiteral("зв\"язок з касою"));
        QCOMPARE(window->button(MenuId::Operations)->toolTip(), QStringLiteral("журнал операцій"));
        QCOMPARE(window->monthBox()->itemText(0), QStringLiteral("січень"));
        QCOMPARE(window->monthBox()->month(), 6);  // relabelling keeps the month
        // The editor's title reads the same in both languages, so its relabelling is checked
        // through its save action below.
        QCOMPARE(editor->windowTitle(), QStringLiteral("редактор"));
        bool relabelled = false;
        for (QAction* a : editor->findChildren<QAction*>())
            if (a->text() == QStringLiteral("зберегти")) relabelled = true;
        QVERIFY(relabelled);

        SetUiLanguage(Lang::Russian);
        QCOMPARE(window->monthBox()->itemText(11), QStringLiteral("декабрь"));
        QCOMPARE(window->action(MenuId::Exit)->text(), QStringLiteral("выход"));
    }

    void periodChangesReachReportChildren() {
        auto* report = new FakeReport;
        // addChild puts each widget into its own subwindow of the MDI area and returns that frame.
        window->addChild(report);
        auto* other = new FakeReport;
        window->addChild(other);
        QCOMPARE(window->mdiArea()->subWindowList().size(), 2);

        window->setWorkingMonth(3);
        QCOMPARE(session.period.month(), 3);
        QCOMPARE(report->periods, QList<int>({202403}));
        QCOMPARE(other->periods, QList<int>({202403}));

        // The same year changes nothing and closes nothing.
        window->setWorkingYear(2024);
        QCOMPARE(window->mdiArea()->subWindowList().size(), 2);

        // Tool-bar commands act on the active child.
        window->mdiArea()->setActiveSubWindow(window->mdiArea()->subWindowList().first());
        QVERIFY(window->button(MenuId::Print)->isEnabled());
        window->button(MenuId::Print)->trigger();
        window->button(MenuId::Copy)->trigger();
        window->button(MenuId::RecalculateReports)->trigger();
        QCOMPARE(report->prints, 1);
        QCOMPARE(report->copies, 1);
        QCOMPARE(other->prints, 0);
        QCOMPARE(report->rereads + other->rereads, 2);  // every open report re-reads

        // A child that refuses to close keeps the year, and nothing is destroyed by force.
        auto* stubborn = new RefusingChild;
        QMdiSubWindow* stubbornFrame = window->addChild(stubborn);
        window->setWorkingYear(2025);
        QCOMPARE(session.period.year(), 2024);
        QCOMPARE(window->yearBox()->currentText(), QStringLiteral("2024"));
        QVERIFY(window->mdiArea()->subWindowList().contains(stubbornFrame));
        // The refusing child is removed by hand and deleted along with its frame, so that the next
        // year change can close everything.
        window->mdiArea()->removeSubWindow(stubborn);
        delete stubborn;
        delete stubbornFrame;

        // Another year closes every child and rebuilds the year selector.
        QSignalSpy yearSpy(window.get(), &TFSR::workingYearChanged);
        window->setWorkingYear(2025);
        QCOMPARE(yearSpy.count(), 1);
        QCOMPARE(session.period.year(), 2025);
        // The two fake reports accept the close, so the list empties.
        QVERIFY(window->mdiArea()->subWindowList().isEmpty());
        // The selector is rebuilt around 2025, so it now starts at 2024.
        QCOMPARE(window->yearBox()->itemText(0), QStringLiteral("2024"));
        QCOMPARE(window->yearBox()->currentText(), QStringLiteral("2025"));
    }

    void reportCommandsOpenReportWindowsThatAnswerTheToolBar() {
        // No chart: nothing to report on.
        QVERIFY(!window->action(MenuId::Turnover)->isEnabled());
        QVERIFY(window->action(MenuId::RunTemplate)->isEnabled());
        Chart chart;
        ChartRecord r;
        r.SetCode(AccountCode::FromParts("301", ""));
        r.SetType('A');
        r.SetName("Каса");
        QVERIFY(chart.InsertAccount(r));
        ScriptedPrompt quiet(true);
        QVERIFY(ChartFile(folder->path().toStdString(), 2024).Save(chart, quiet, Lang::Russian).ok());
        // Setting the current year again changes nothing, so the frame is moved to 2023 and back
        // so that it rereads the 2024 chart just saved.
        window->setWorkingYear(2023);
        window->setWorkingYear(2024);
        QCOMPARE(window->chart().AccountCount(), 1);
        QVERIFY(window->action(MenuId::Turnover)->isEnabled());
        QVERIFY(window->button(MenuId::Turnover)->isEnabled());
        QVERIFY(window->action(MenuId::BalanceByAccounts)->isEnabled());

        // The ledger of an empty company may ask or warn: answer every box.
        QTimer closer;
        // Closes any modal box every 20 ms, so questions from the empty ledger cannot block the
        // triggers; the timer stops when it goes out of scope.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(20);

        // The sheet opens as a TFOborot subwindow and becomes the active report, which turns print
        // and copy on.
        window->action(MenuId::Turnover)->trigger();
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
        QVERIFY(window->mdiArea()->activeSubWindow()->widget()->inherits("srw::ui::TFOborot"));
        QVERIFY(window->activeReport());
        QVERIFY(window->button(MenuId::Print)->isEnabled());
        QVERIFY(window->button(MenuId::Copy)->isEnabled());
        // The tool-bar button opens nothing new while the turnover sheet is open.
        window->button(MenuId::Turnover)->trigger();  // the one sheet comes forward
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);

        window->action(MenuId::BalanceWithAccounts)->trigger();
        QCOMPARE(window->mdiArea()->subWindowList().size(), 2);
        QVERIFY(window->mdiArea()->activeSubWindow()->widget()->inherits("srw::ui::TFQBalans"));
        // Both balance commands share one TFQBalans window, so the count stays at two.
        window->action(MenuId::BalanceByAccounts)->trigger();  // another kind, the same window
        QCOMPARE(window->mdiArea()->subWindowList().size(), 2);
        QVERIFY(window->activeReport());
    }

    void windowMenuListsOpenWindows() {
        window->openTextEditor();
        window->openTextEditor();
        QMenu* m = window->menu(MenuId::Windows);
        // Emitting aboutToShow fills the menu's list of windows without opening the menu.
        emit m->aboutToShow();
        int listed = 0;
        for (QAction* a : m->actions())
            if (a->text().contains(QStringLiteral("редактор"))) ++listed;
        QCOMPARE(listed, 2);
        window->action(MenuId::TileHorizontal)->trigger();
        const auto frames = window->mdiArea()->subWindowList();
        // Tiling puts the two editors one above the other at the same width.
        QCOMPARE(frames[0]->width(), frames[1]->width());
        QVERIFY(frames[0]->y() != frames[1]->y());
    }

private:
    Session session;
    std::unique_ptr<Options> options;
    std::unique_ptr<TFSR> window;
    std::unique_ptr<QTemporaryDir> folder;
};

QTEST_MAIN(TestTFSR)
#include "tst_tfsr.moc"
