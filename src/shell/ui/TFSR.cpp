/*
 * Runs the main window: an MDI area for child windows, and a menu bar and tool bar whose commands
 * all pass through Command. A month box and a year box set the session's working period.
 * Calculator, calendar and log windows are kept for the whole run. Session holds the period,
 * rights, language and user shared with the rest of the program. options_ may be null, and then
 * each command that needs settings is disabled or returns at once. UpdateCommands recomputes what
 * is enabled and visible from rights, settings, the loaded chart and the active report. A period
 * change reaches every report window through NotifyPeriod, and a year change first closes all
 * child windows and reloads the chart.
 */
#include "shell/ui/TFSR.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

#include "balances/AnRests.h"
#include "balances/ClsMnth.h"
#include "balances/YearEndRun.h"
#include "balances/ui/TFClsMnth.h"
#include "balances/ui/TFMBCalc.h"
#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "ledger/ui/TFPlan.h"
#include "shell/Recalculator.h"
#include "shell/StartYear.h"
#include "shell/Startup.h"
#include "shell/FileWorkLog.h"
#include "shell/ui/BullsCowsPanel.h"
#include "shell/ui/LogPanel.h"
#include "shell/ui/MainMenuBar.h"
#include "shell/ui/QtClipboard.h"
#include "shell/ui/QtPrompt.h"
#include "shell/ui/QtStatusSink.h"
#include "shell/ui/ReportWindow.h"
#include "shell/ui/SlotReportWindow.h"
#include "reports/print/ui/RunPrintJob.h"
#include "shell/ui/ShellDialogs.h"
#include "shell/ui/TFMyCal.h"
#include "shell/ui/TaxCodePanel.h"
#include "shell/ui/TFTE.h"
#include "shell/ui/TMonthBox.h"
#include "storage/common/UserPrompt.h"
#include "shell/ui/TFHelp.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/UiText.h"
#include "storage/ui/WindowPlace.h"
#include "storage/common/Dates.h"
#include "templates/RepCalendar.h"
#include "templates/ui/TFCalc.h"

namespace srw::ui {

// Order matters here: menus_ must exist before the Windows menu and the action lookups, and
// BuildToolBar must make the month and year boxes before FillYearBox and setMonth use them.
TFSR::TFSR(Session& session, Options* options, std::string currentFolder, QWidget* parent)
    : QMainWindow(parent), session_(session), options_(options), folder_(std::move(currentFolder)) {
    setObjectName(QStringLiteral("TFSR"));
    SetHelpTopic(this, kHelpIndexTopic);
    prompt_ = std::make_unique<QtPrompt>(this);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setBackground(QColor(0, 128, 128));  // teal
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });

    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    // Buttons of 25 pixels hold the theme's 22-pixel icons without scaling them.
    toolBar_->setIconSize(QSize(22, 22));
    // MainMenuBar fills both the menu bar and toolBar_; its command signal carries a MenuId to
    // Command.
    menus_ = new MainMenuBar(this, toolBar_);
    connect(menus_, &MainMenuBar::command, this, &TFSR::Command);
    BuildToolBar();
    BuildStatusLine();

    connect(menu(MenuId::Windows), &QMenu::aboutToShow, this, &TFSR::UpdateWindowMenu);

    // Permanent windows: created hidden with the frame, shown on demand.
    auto* calculator = new TFCalc(this);
    calculator->SetPrompt(prompt_.get());
    if (options_) calculator->SetNumberFormat(options_->Numbers());
    calculator->hide();
    calculator_ = calculator;
    auto* calendar = new TFMyCal(this);
    calendar->hide();
    calendar_ = calendar;
    logPanel_ = new LogPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, logPanel_);
    logPanel_->hide();
    whoIsWorkingKeys_ = new QAction(this);
    // A second holder of the WhoIsWorking item's keys, added to the window itself; UpdateCommands
    // chooses which of the two is active.
    whoIsWorkingKeys_->setShortcut(action(MenuId::WhoIsWorking)->shortcut());
    addAction(whoIsWorkingKeys_);
    connect(whoIsWorkingKeys_, &QAction::triggered, this, &TFSR::showWhoIsWorking);
    chart_ = std::make_unique<Chart>();
    clipboard_ = std::make_unique<QtClipboard>();
    // The chart is loaded once the start has read the settings and the
    // command line has set the year (syncPeriod), and again on a year change.
    connect(this, &TFSR::workingYearChanged, this, [this] { LoadChart(); });
    // The boxes show the session's period, and applySettings runs the first UpdateCommands.
    FillYearBox();
    monthBox_->setMonth(session_.period.month());
    applySettings();
}

void TFSR::LoadChart() {
    // Cleared first, so a skipped or failed load leaves an empty chart rather than the previous
    // year's.
    chart_->Clear();
    // Recorded even without settings, so openChart and syncPeriod do not reload a year already
    // tried.
    chartYear_ = session_.period.year();
    if (!options_) return;
    // Loaded quietly: a folder without a chart is an ordinary first start,
    // and the chart window lets the user make one.
    ScriptedPrompt quiet;
    // Only read: a year without a chart file keeps having none, and an
    // older chart is converted when the chart is first saved.
    ChartFile file(transactionsFolder(), session_.period.year());
    file.Load(*chart_, options_->GetBool("OldPlan"), quiet, UiLanguage(), false);
    // Whether the chart has accounts decides several commands, so they are recomputed after every
    // load.
    UpdateCommands();
}

void TFSR::OpenCloseMonth() {
    if (!options_) return;
    // Built for the session's current year and month, which is the month the dialog works on.
    JournalEnv env = JournalEnv::FromOptions(*options_, folder_, session_.period.year(), session_.period.month());
    env.prompt = prompt_.get();
    env.status = status_;
    // The rights are checked again here, where the command runs.
    ClsMnth cls(env, *options_, session_.rights.administrator(), *prompt_);
    // A refusal is shown as an error and no dialog opens.
    if (Result allowed = cls.MayRun(); !allowed) {
        prompt_->Message(MessageKind::Error, allowed.message());
        return;
    }
    TFCloseMnth dialog(cls, *prompt_, this);
    dialog.exec();
}

QWidget* TFSR::openChart() {
    if (!options_) return nullptr;
    // Only one chart window at a time; a second request brings the existing one forward.
    if (chartWindow_) {
        // addChild put the chart window inside a QMdiSubWindow frame, which is its parent widget.
        mdi_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(chartWindow_->parentWidget()));
        return chartWindow_;
    }
    // The year may have changed since the last load; the chart is reloaded before the window is
    // given it.
    if (chartYear_ != session_.period.year()) LoadChart();
    auto* window = new TFPlan(*chart_, ChartFile(transactionsFolder(), session_.period.year()), *options_, *prompt_,
                              *clipboard_);
    window->setAdminMode(session_.rights.administrator());
    // Analytic rests files are found by name alone: a chart whose accounts
    // would share one under the short-key rule is not saved.
    window->setSaveCheck([this](const Chart& chart) { return CheckRestKeys(chart, *options_, session_.period.year()); });
    window->setPrintHost(PreviewPrintHost(window, *options_));
    chartWindow_ = window;
    addChild(window);
    return window;
}

TFSR::~TFSR() {
    // Children die after this object's own members; the MDI area must not
    // call back into a half-destroyed frame when its windows go.
    disconnect(mdi_, nullptr, this, nullptr);
}

QAction* TFSR::action(MenuId id) const { return menus_->action(id); }
QMenu* TFSR::menu(MenuId id) const { return menus_->menu(id); }
QAction* TFSR::button(MenuId id) const { return menus_->button(id); }
QAction* TFSR::hiddenShortcut(MenuId id) const { return menus_->hiddenShortcut(id); }

void TFSR::BuildToolBar() {
    toolBar_->addSeparator();
    monthBox_ = new TMonthBox(toolBar_);
    toolBar_->addWidget(monthBox_);
    connect(monthBox_, &TMonthBox::monthChosen, this, &TFSR::setWorkingMonth);

    yearBox_ = new QComboBox(toolBar_);
    yearBox_->setObjectName(QStringLiteral("YearBox"));
    toolBar_->addWidget(yearBox_);
    // activated is emitted only for a user's choice, so the box refilled in code does not change
    // the year.
    connect(yearBox_, &QComboBox::activated, this, [this](int row) { setWorkingYear(yearBox_->itemData(row).toInt()); });

    quickSh_ = new QComboBox(toolBar_);
    quickSh_->setObjectName(QStringLiteral("QuickSh"));
    quickSh_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    quickShAction_ = toolBar_->addWidget(quickSh_);
    // Stays hidden until setQuickAccounts gives it lines.
    quickShAction_->setVisible(false);
}

void TFSR::BuildStatusLine() {
    statusMes_ = new QLabel(this);
    statusMes_->setObjectName(QStringLiteral("StatusMes"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setRange(0, 100);
    progress_->setMaximumHeight(16);
    statusBar()->addWidget(statusMes_, 1);
    statusBar()->addPermanentWidget(progress_);
    statusMes_->hide();
    progress_->hide();
    // The one status sink of the frame, given to month closing, recalculation and year-end work.
    status_ = new QtStatusSink(statusMes_, progress_, this);
}

void TFSR::FillYearBox() {
    // Blocked so that clearing and refilling emits no index-change signals.
    const QSignalBlocker block(yearBox_);
    yearBox_->clear();
    const int y = session_.period.year();
    // Offers the year before, the year in use and the year after; for year y the rows are y-1, y
    // and y+1, less any that ValidYear rejects.
    for (int k = y - 1; k <= y + 1; ++k) {
        if (!WorkingPeriod::ValidYear(k)) continue;
        yearBox_->addItem(QString::number(k), k);
    }
    // findData gives -1 when the year in use is not in the box, and then no row is shown as
    // current.
    yearBox_->setCurrentIndex(yearBox_->findData(y));
}

void TFSR::UpdateCaption() {
    QString caption = QStringLiteral("Сальдор ");
    if (options_) caption += QString::fromStdString(options_->OrgName());
    // Without a logged-in user, the caption is only the program name and the organisation name.
    if (!session_.user.nick.empty())
        caption += QString(14, QLatin1Char(' ')) + QLatin1Char('<') + QString::fromStdString(session_.user.nick) +
                   QLatin1Char('>');
    setWindowTitle(caption);
}

void TFSR::applySettings() {
    if (options_) {
        menus_->setHints(options_->GetBool("Main_Int_Hint"));
        // The settings name a Windows font ("MS Sans Serif" 8 by default);
        // where that family is not installed the desktop's font is kept,
        // since a substitute at the Windows size is too small to read.
        const QString family = QString::fromStdString(options_->Get("Main_fontP"));
        // Sizes outside 6 to 72 points are ignored, as is a missing family.
        const int size = options_->GetInt("Main_fontPSz", 8);
        if (!family.isEmpty() && QFontDatabase::hasFamily(family) && size >= 6 && size <= 72)
            setFont(QFont(family, size));
        SetPlacementRules({options_->GetBool("SaveWinPos"), options_->GetBool("Main_FullScreen")});
    }
    UpdateCaption();
    UpdateCommands();
}

void TFSR::setQuickAccounts(const QStringList& lines) {
    quickSh_->clear();
    quickSh_->addItems(lines);
    // UpdateCommands also shows the ControlAccounts menu only when the box has rows.
    quickShAction_->setVisible(!lines.isEmpty());
    UpdateCommands();
}

// Depends on no earlier state: every command of the two entry lists is first switched off, then
// switched on again by the rules below.
void TFSR::UpdateCommands() {
    const SessionRights& rights = session_.rights;
    // Everything first off: only what this build can really do is switched on.
    for (const MenuEntry& e : MainMenuEntries())
        if (e.kind == MenuKind::Command) menus_->setEnabled(e.id, false);
    for (const MenuEntry& e : ToolBarEntries())
        if (e.kind == MenuKind::Command) menus_->setEnabled(e.id, false);

    // These need neither settings nor rights.
    for (MenuId id : {MenuId::Exit, MenuId::SelectMonth, MenuId::TileHorizontal, MenuId::TileVertical,
                      MenuId::Cascade, MenuId::Editor, MenuId::Notes, MenuId::About, MenuId::Developer,
                      MenuId::UserInfo, MenuId::HelpContents, MenuId::Internet, MenuId::TaxNumber,
                      MenuId::BullsAndCows, MenuId::WhoIsWorking})
        menus_->setEnabled(id, true);
    menus_->setEnabled(MenuId::DeleteLog, rights.administrator());
    menus_->setEnabled(MenuId::Calculator, static_cast<bool>(calculator_));
    menus_->setEnabled(MenuId::Calendar, static_cast<bool>(calendar_));
    menus_->setEnabled(MenuId::ChangePassword, options_ != nullptr);
    menus_->setEnabled(MenuId::Settings, options_ != nullptr);
    menus_->setEnabled(MenuId::ChartOfAccounts, options_ != nullptr);
    menus_->setEnabled(MenuId::CloseMonth, options_ != nullptr && rights.chiefAccountant());
    // Needs a registered recalculator as well as the chief accountant's rights.
    menus_->setEnabled(MenuId::Recalculate, rights.chiefAccountant() && RegisteredRecalculator() != nullptr);
    // Year end needs settings, the chief accountant's rights and a loaded chart with at least one
    // account.
    menus_->setEnabled(MenuId::YearEnd, options_ != nullptr && rights.chiefAccountant() && chart_ &&
                                            chart_->AccountCount() > 0);

    // The ledger reports need settings and a chart with accounts for the loaded year.
    const bool ledger = options_ != nullptr && chart_ && chart_->AccountCount() > 0;
    for (MenuId id : {MenuId::Turnover, MenuId::BalanceAudit, MenuId::BalanceByAccounts, MenuId::BalanceBySubaccounts,
                      MenuId::BalanceSections, MenuId::BalanceWithAccounts, MenuId::BalanceWithSubaccounts})
        menus_->setEnabled(id, ledger);
    menus_->setEnabled(MenuId::RunTemplate, options_ != nullptr);

    // These act on the active MDI window, which is why subWindowActivated calls this method.
    ReportWindow* report = activeReport();
    for (MenuId id : {MenuId::Print, MenuId::Copy, MenuId::RecalculateReports})
        menus_->setEnabled(id, report != nullptr);

    // Visibility by rights and settings.
    menus_->setVisible(MenuId::Archive, rights.chiefAccountant());
    // The Special menu shows for an administrator, or when the setting cfgA is on.
    const bool special = rights.administrator() || (options_ && options_->GetBool("cfgA"));
    menus_->setVisible(MenuId::Special, special);
    // Only one of the two may hold the keys at a time, or neither answers.
    if (whoIsWorkingKeys_) whoIsWorkingKeys_->setEnabled(!special);
    for (MenuId id : {MenuId::DeleteLog, MenuId::MergeRests, MenuId::DosGoodsImport, MenuId::RemoveUnusedObjects})
        menus_->setVisible(id, rights.administrator());
    // Filled from data of later pieces of work; hidden while they are empty.
    for (MenuId id : {MenuId::Warehouse, MenuId::Sales, MenuId::CashRegister})
        menus_->setVisible(id, false);
    menus_->setVisible(MenuId::ControlAccounts, quickSh_->count() > 0);
}

QMdiSubWindow* TFSR::addChild(QWidget* child) {
    // Both the child and its frame delete themselves on close; the MDI area is the only list of
    // open windows.
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = mdi_->addSubWindow(child);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    // Its remembered geometry, or the size its columns need (docs/ui.md).
    PlaceWindow(child);
    mdi_->setActiveSubWindow(frame);
    return frame;
}

bool TFSR::CloseAllChildren() {
    // Each child may refuse (an editor with unsaved text whose user said
    // "cancel"); then the caller does not go on, rather than destroying work.
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->close()) return false;
    return true;
}

ReportWindow* TFSR::activeReport() const {
    QMdiSubWindow* w = mdi_->activeSubWindow();
    // Goes through ReportOf, so ReportWindow subclasses and widgets with an attached adapter both
    // count; any other active window gives nullptr.
    return w ? ReportOf(w->widget()) : nullptr;
}

void TFSR::setWorkingMonth(int month) {
    // An invalid month is refused by setMonth; then nothing changes and no report is told.
    if (!session_.period.setMonth(month)) return;
    // Set here because the call may come from the menu or the year-end work rather than from the
    // box.
    monthBox_->setMonth(month);
    NotifyPeriod();
}

void TFSR::setWorkingYear(int year) {
    // Choosing the year already in use only resets the box.
    if (year == session_.period.year()) {
        FillYearBox();
        return;
    }
    // Every child window must close before the year changes; if one refuses, or the year is
    // invalid, the year stays and the box shows it again.
    if (!WorkingPeriod::ValidYear(year) || !CloseAllChildren()) {
        FillYearBox();  // back to the year in use
        return;
    }
    session_.period.setYear(year);
    FillYearBox();
    // The constructor's connection reloads the chart on this signal, before NotifyPeriod emits
    // workingPeriodChanged.
    emit workingYearChanged(year);
    NotifyPeriod();
}

void TFSR::syncPeriod() {
    // Used after the start or the command line set the session period directly; the chart is
    // reloaded only when its year differs.
    if (chartYear_ != session_.period.year()) LoadChart();
    FillYearBox();
    monthBox_->setMonth(session_.period.month());
}

void TFSR::chooseStartYear() {
    // On entry the session still holds the clock's year.
    const int clockYear = session_.period.year();
    const StartYear start = ChooseStartYear(transactionsFolder(), clockYear, session_.period.month());
    startYearText_ = QString::fromStdString(StartYearText(start, clockYear, session_.lang));
    // Only the LatestWithChart reason moves the period; any other reason keeps the clock's year
    // and month.
    if (start.reason == StartYear::Reason::LatestWithChart) {
        session_.period.setYear(start.year);
        session_.period.setMonth(start.month);
    }
    syncPeriod();
    if (!startYearText_.isEmpty()) status_->ShowStatus(startYearText_.toStdString());
    if (start.reason == StartYear::Reason::NoChart) {
        // Offered once the window is on the screen.
        QTimer::singleShot(0, this, [this] {
            // A run in which the window was never shown gets no offer.
            if (!isVisible()) return;
            yearBox_->setFocus();
            yearBox_->showPopup();
        });
    }
}

void TFSR::NotifyPeriod() {
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* report = ReportOf(w->widget())) report->workingPeriodChanged(session_.period);
    emit workingPeriodChanged();
    // Focus goes back to the active window, away from the month or year box that made the change.
    if (QMdiSubWindow* active = mdi_->activeSubWindow()) active->widget()->setFocus();
}

void TFSR::UpdateWindowMenu() {
    QMenu* m = menu(MenuId::Windows);
    // The three arrangement commands stay; the list of windows is rebuilt.
    const auto items = m->actions();
    for (QAction* a : items) {
        // Window items carry the srwWindowItem property, so the arrangement commands, which lack
        // it, survive the rebuild.
        if (a->property("srwWindowItem").toBool()) {
            m->removeAction(a);
            // deleteLater, because the menu is being rebuilt from inside its own aboutToShow.
            a->deleteLater();
        }
    }
    const auto windows = mdi_->subWindowList();
    if (windows.isEmpty()) return;
    QAction* sep = m->addSeparator();
    sep->setProperty("srwWindowItem", true);
    int n = 1;
    for (QMdiSubWindow* w : windows) {
        // Numbered from 1 with an accelerator: the third window reads "&3 " followed by its title.
        QAction* a = m->addAction(QStringLiteral("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setProperty("srwWindowItem", true);
        a->setCheckable(true);
        a->setChecked(w == mdi_->activeSubWindow());
        // Held by QPointer, so an item for a window closed meanwhile does nothing.
        connect(a, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(w)] {
            if (frame) mdi_->setActiveSubWindow(frame);
        });
    }
}

void TFSR::Command(MenuId id) {
    switch (id) {
    case MenuId::Exit: close(); break;
    case MenuId::SelectMonth:
        monthBox_->setFocus();
        monthBox_->showPopup();
        break;
    case MenuId::TileHorizontal: TileChildren(mdi_, Qt::Vertical); break;
    case MenuId::TileVertical: TileChildren(mdi_, Qt::Horizontal); break;
    case MenuId::Cascade: mdi_->cascadeSubWindows(); break;
    case MenuId::Editor: openTextEditor(); break;
    case MenuId::Notes: openTextEditor(QStringLiteral("notes.txt")); break;
    case MenuId::About: ShowAboutBox(this); break;
    case MenuId::Developer:
        ShowDeveloperBox(this, session_, options_);
        // The box is given session_ and options_, so what is enabled is recomputed after it
        // closes.
        UpdateCommands();
        break;
    case MenuId::UserInfo: ShowUserInfoBox(this, session_, options_); break;
    case MenuId::HelpContents: ShowHelp(QString::fromLatin1(kHelpIndexTopic)); break;
    case MenuId::Internet: RunInternetClient(this); break;
    case MenuId::ChangePassword:
        if (options_) ChangeWorkstationPassword(this, *options_);
        break;
    case MenuId::Settings: OpenSettings(); break;
    case MenuId::Calculator: OpenCalculator(); break;
    case MenuId::Calendar: OpenCalendar(); break;
    case MenuId::BullsAndCows: {
        BullsCowsPanel panel(this);
        panel.exec();
        break;
    }
    case MenuId::TaxNumber: {
        TaxCodePanel panel(*status_, this);
        panel.exec();
        break;
    }
    case MenuId::Recalculate: RecalculateLedger(); break;
    case MenuId::ChartOfAccounts: openChart(); break;
    case MenuId::CloseMonth: OpenCloseMonth(); break;
    case MenuId::YearEnd: RunYearEndCommand(); break;
    case MenuId::Turnover: OpenTurnover(); break;
    // OpenBalance takes the balance kind as a number: -1 for the audit balance, 0 to 4 for the
    // others in menu order.
    case MenuId::BalanceAudit: OpenBalance(-1); break;
    case MenuId::BalanceByAccounts: OpenBalance(0); break;
    case MenuId::BalanceBySubaccounts: OpenBalance(1); break;
    case MenuId::BalanceSections: OpenBalance(2); break;
    case MenuId::BalanceWithAccounts: OpenBalance(3); break;
    case MenuId::BalanceWithSubaccounts: OpenBalance(4); break;
    case MenuId::RunTemplate: RunTemplate(); break;
    case MenuId::WhoIsWorking: showWhoIsWorking(); break;
    case MenuId::DeleteLog: deleteLog(); break;
    case MenuId::Print:
        if (ReportWindow* r = activeReport()) r->print();
        break;
    case MenuId::Copy:
        if (ReportWindow* r = activeReport()) r->copyToClipboard();
        break;
    case MenuId::RecalculateReports:
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (auto* report = ReportOf(w->widget())) report->reread();
        break;
    default: break;  // disabled: its window is not part of this build
    }
}

void TFSR::OpenSettings() {
    if (!options_) return;
    ReportWindow* report = activeReport();
    // The dialog opens at the active report's own page, or at the general page when no report is
    // active.
    const SettingsPage page = report ? report->settingsPage() : SettingsPage::General;
    if (!RunSettingsDialog(this, *options_, page, session_.rights.administrator(),
                           [this](const Options& options) {
                               // Tests the loaded chart's rest keys under the settings being
                               // saved, for the session year.
                               return CheckRestKeys(*chart_, options, session_.period.year());
                           }))
        return;
    // Only reached when the dialog reports success; the session then takes language, rights and
    // the log flag from the saved settings.
    session_.lang = options_->Language();
    session_.rights.setLevel(options_->Rights());
    session_.writeLog = options_->WriteWorkLog();
    SetUiLanguage(session_.lang);  // relabels every open window
    if (auto* calculator = qobject_cast<TFCalc*>(calculator_.data())) calculator->SetNumberFormat(options_->Numbers());
    applySettings();
    // The report whose page was opened is told last, after the frame has applied the settings.
    if (report) report->settingsChanged();
}

void TFSR::OpenCalculator() {
    if (!calculator_) return;
    calculator_->show();
    calculator_->raise();
    calculator_->activateWindow();
}

void TFSR::OpenCalendar() {
    auto* calendar = qobject_cast<TFMyCal*>(calendar_.data());
    if (!calendar) return;
    // Read again at each opening, so a changed calendar setting takes effect; setFolder saves any
    // pending note first.
    const std::string folder = options_ ? Options::ResolveFolder(options_->CalendarFolder(), folder_) : folder_;
    calendar->setFolder(folder);
    calendar->setYearFile([this](int year) {
        // Reads options_ and folder_ when called, so the file name follows the current calendar
        // setting.
        return RepCalendar::FileName(options_ ? options_->CalendarFolder() : std::string(), folder_, year);
    });
    calendar->showDate(QDate::currentDate());
    calendar->show();
    calendar->raise();
    calendar->activateWindow();
}

void TFSR::RecalculateLedger() {
    // Only the working month is recalculated: the range runs from that month to the same month.
    const int month = session_.period.month();
    // Cleared first, so an abort asked for during an earlier run does not stop this one.
    status_->ClearAbort();
    Result r = RecalculateMonths(session_, RegisteredRecalculator(), month, month, *status_);
    // The recalculation window showed the progress; the end is said in words.
    if (!r) prompt_->Message(MessageKind::Error, r.message());
    else
        prompt_->Message(MessageKind::Info,
                         std::string(Pick(session_.lang, "Перерахунок Головної Книги за ", "Пересчет Главной Книги за ")) +
                             MonthName(month, session_.lang, false) + " " + std::to_string(session_.period.year()) +
                             std::string(Pick(session_.lang, " р. виконано", " г. выполнен")));
    // Every report is reread after the run, whether it failed or not.
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (auto* report = ReportOf(w->widget())) report->reread();
}

void TFSR::RunYearEndCommand() {
    if (!options_) return;
    // The rights are checked again where the command runs.
    if (!session_.rights.chiefAccountant()) {
        prompt_->Message(MessageKind::Error, ChiefOnlyText(session_.lang));
        return;
    }
    YearEndRequest request;
    MbSetup& setup = request.setup;
    setup.options = options_;
    setup.currentFolder = folder_;
    // Always true here, as the rights test above returns otherwise.
    setup.mayRecalc = session_.rights.chiefAccountant();
    setup.administrator = session_.rights.administrator();
    // When no one logged in, the work log gets the name from FileWorkLog::UserName.
    setup.userName = session_.user.nick.empty() ? FileWorkLog::UserName() : session_.user.nick;
    const std::string logFolder = transactionsFolder();
    // The folder is captured by value, and each call opens its own FileWorkLog on it.
    setup.log = [logFolder](std::string_view text) { return FileWorkLog(logFolder).Append(text); };
    setup.logTail = [logFolder] { return FileWorkLog(logFolder).ReadTail(); };
    setup.prompt = prompt_.get();
    request.year = session_.period.year();
    // The new period is selected on this thread, whichever thread runs the work.
    request.selectPeriod = [this](int year, int month) {
        const auto select = [this, year, month] {
            setWorkingYear(year);
            setWorkingMonth(month);
        };
        // From the GUI thread the call is direct, since a blocking queued call to its own thread
        // would deadlock; from a worker it blocks until the period is set.
        if (QThread::currentThread() == thread()) select();
        else QMetaObject::invokeMethod(this, select, Qt::BlockingQueuedConnection);
    };
    // With the recalculation window the work runs on its worker, with its
    // progress and abort button; otherwise here, on the status line.
    if (auto* window = dynamic_cast<TFMBCalc*>(RegisteredRecalculator())) {
        // The worker's own sink, observer and prompt replace the frame's in the request; the
        // lambda always returns Ok, so r carries only what Run itself reports.
        const Result r = window->Run([&](StatusSink& sink, MbCalcObserver& observer, UserPrompt& prompt) {
            request.setup.prompt = &prompt;
            request.status = &sink;
            request.observer = &observer;
            RunYearEnd(request);
            return Result::Ok();
        });
        if (!r) prompt_->Message(MessageKind::Error, r.message());
    } else {
        request.status = status_;
        RunYearEnd(request);
    }
    // The year end may have changed the year and the chart, so commands are recomputed.
    UpdateCommands();
}

std::string TFSR::transactionsFolder() const {
    // Without settings, the current folder itself holds the transactions.
    return options_ ? Options::ResolveFolder(options_->TranFolder(), folder_) : folder_;
}

void TFSR::showWhoIsWorking() {
    // Set at each showing, so a changed transactions folder is followed.
    logPanel_->setLogFolder(transactionsFolder());
    logPanel_->refresh();
    logPanel_->show();
    logPanel_->raise();
}

void TFSR::deleteLog() {
    // The rights are asked here too: the keys reach the command even when
    // its menu item is hidden.
    if (!session_.rights.administrator()) return;
    const Lang lang = session_.lang;
    if (!prompt_->YesNo(Pick(lang, "Видалити файл протоколу роботи всіх робочих місць?",
                             "Удалить файл протокола работы всех рабочих мест?")))
        return;
    Result r = FileWorkLog(transactionsFolder()).Delete(lang);
    if (r) prompt_->Message(MessageKind::Info, FileWorkLog::DeletedText(lang));
    else prompt_->Message(MessageKind::Error, r.message());
    // A visible panel is refreshed, so it shows the log as it now is.
    if (logPanel_->isVisible()) logPanel_->refresh();
}

QWidget* TFSR::openTextEditor(const QString& path) {
    // Each call makes a new editor window, even for a file already open.
    auto* editor = new TFTE(mdi_);
    if (!path.isEmpty()) editor->openFile(path);
    addChild(editor);
    return editor;
}

void TFSR::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Only the frame's menus and caption are relabelled here; other windows handle their own
        // LanguageChange.
        menus_->relabel();
        UpdateCaption();
    }
    QMainWindow::changeEvent(event);
}

void TFSR::closeEvent(QCloseEvent* event) {
    // Each window may refuse; any window left means one did, and the whole exit is cancelled.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {  // an editor with unsaved text said no
        event->ignore();
        return;
    }
    // These are not MDI windows, so closeAllSubWindows does not reach them.
    if (calculator_) calculator_->close();
    if (calendar_) calendar_->close();  // saves the note being written
    // The stop line and the settings save happen once, and only after every child window agreed to
    // close.
    if (!closing_) {
        closing_ = true;
        session_.Log(StopLogText(session_.user));
        // Saved only when the setting to remember settings is on; a failed save is reported, but
        // the window still closes.
        if (options_ && options_->SaveOnExit()) {
            Result r = options_->Save(folder_);
            if (!r) prompt_->Message(MessageKind::Error, r.message());
        }
    }
    event->accept();
}

} // namespace srw::ui
