#pragma once
// The main window: a multiple-document frame in which every report, journal
// and directory opens as a child window. It owns the session's working
// period selectors, the status line (the status hooks of all long work), the
// main menu and the tool bar, and it tells the open child windows when the
// working month or year changes.
//
// Commands whose windows are not part of this build are present as disabled
// menu items and buttons; nothing pretends to open a window it does not have.

#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "shell/MainMenu.h"
#include "shell/Session.h"

class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QToolBar;

namespace srw {
class Chart;
class Options;
}

namespace srw::ui {

class LogPanel;
class MainMenuBar;
class QtPrompt;
class QtStatusSink;
class ReportWindow;
class TMonthBox;

class TFSR : public QMainWindow {
    Q_OBJECT
public:
    // `options` may be null (tests): then the settings commands stay disabled.
    // `currentFolder` is the data folder the settings were read from.
    TFSR(Session& session, Options* options, std::string currentFolder = ".", QWidget* parent = nullptr);
    ~TFSR() override;

    Session& session() { return session_; }
    QtStatusSink& status() { return *status_; }
    QtPrompt& prompt() { return *prompt_; }
    QMdiArea* mdiArea() const { return mdi_; }
    TMonthBox* monthBox() const { return monthBox_; }
    QComboBox* yearBox() const { return yearBox_; }
    QAction* action(MenuId id) const;
    QMenu* menu(MenuId id) const;
    QAction* button(MenuId id) const;
    QAction* hiddenShortcut(MenuId id) const;

    // Show a window as a child of the frame and return its frame.
    QMdiSubWindow* addChild(QWidget* child);
    // Close and destroy every child window; false when one refused to close
    // (its work would be lost), and then the others that closed stay closed.
    bool CloseAllChildren();
    // The report interface of the active child, or nullptr.
    ReportWindow* activeReport() const;

    // Working period, as the selectors change it. A year equal to the one in
    // use does nothing (no window closes); another year first closes every
    // child, and stays unchanged when one of them refuses.
    void setWorkingYear(int year);
    void setWorkingMonth(int month);
    // The period was set from outside (the command line): follow it.
    void syncPeriod();
    // At start-up, when the command line named no year: the clock's year
    // when it has a chart, else the latest year that has one, said in the
    // status line; with no chart in any year the year box is offered
    // (StartYear.h). Reads, writes nothing.
    void chooseStartYear();
    // What the start said about the year (empty when nothing was to say).
    const QString& startYearText() const { return startYearText_; }

    // Lines of the quick-account selector; it is hidden when empty.
    void setQuickAccounts(const QStringList& lines);
    // Re-read caption, rights and visibility from the session and settings.
    void applySettings();

    // Open a text file in a new editor window.
    QWidget* openTextEditor(const QString& path = {});

    // The work log panel (hidden until asked for) and its commands: "кто
    // сейчас работает?" fills and shows it; "удалить файл протокола"
    // (administrator only, after a question) deletes the log.
    LogPanel* logPanel() const { return logPanel_; }
    void showWhoIsWorking();
    void deleteLog();
    // Where the work log lives: the transactions folder of the settings.
    std::string transactionsFolder() const;

    // The chart of accounts of the working year, loaded when the start has
    // set the period (syncPeriod) and again when the year changes; empty
    // without settings or a chart file.
    Chart& chart() { return *chart_; }
    // Opens the chart window ("план счетов"), one instance.
    QWidget* openChart();

signals:
    // The working year changed: holders of the year's data reload.
    void workingYearChanged(int year);
    void workingPeriodChanged();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    void BuildStatusLine();
    void FillYearBox();
    void UpdateCaption();
    void UpdateCommands();
    void UpdateWindowMenu();
    void Command(MenuId id);
    void NotifyPeriod();

    void OpenSettings();
    void OpenCalculator();
    void OpenCalendar();
    void RecalculateLedger();
    void LoadChart();
    void OpenCloseMonth();
    // "конец года" (balances/YearEndRun.h).
    void RunYearEndCommand();
    // Report windows (TFSRReports.cpp): the turnover sheet (one instance),
    // the balance in a mode 0-4 (-1: the mode of the settings), and a
    // template chosen from the descriptors folder.
    void OpenTurnover();
    void OpenBalance(int mode);
    void RunTemplate();

    Session& session_;
    Options* options_;
    std::string folder_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    TMonthBox* monthBox_ = nullptr;
    QComboBox* yearBox_ = nullptr;
    QComboBox* quickSh_ = nullptr;
    QAction* quickShAction_ = nullptr;
    QLabel* statusMes_ = nullptr;
    QProgressBar* progress_ = nullptr;
    MainMenuBar* menus_ = nullptr;
    QtStatusSink* status_ = nullptr;
    std::unique_ptr<QtPrompt> prompt_;
    QPointer<QWidget> calculator_;
    QPointer<QWidget> calendar_;
    LogPanel* logPanel_ = nullptr;
    std::unique_ptr<Chart> chart_;
    QPointer<QWidget> balanceWindow_;
    std::unique_ptr<class QtClipboard> clipboard_;
    QPointer<QWidget> chartWindow_;
    int chartYear_ = 0;  // the year the chart was loaded for; 0 before the start
    // The keys of "кто сейчас работает?" while its menu ("спец. функции")
    // is hidden, when the menu item cannot answer them.
    QAction* whoIsWorkingKeys_ = nullptr;
    bool closing_ = false;
    QString startYearText_;
};

} // namespace srw::ui
