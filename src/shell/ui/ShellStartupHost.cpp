#include "shell/ui/ShellStartupHost.h"

#include <QDate>
#include <QString>

#include "ledger/Options.h"
#include "shell/FileWorkLog.h"
#include "shell/StartupFiles.h"
#include "shell/ui/ShellDialogs.h"
#include "shell/ui/TFSR.h"
#include "storage/ui/UiText.h"

namespace srw::ui {

ShellStartupHost::ShellStartupHost(Options& options, Session& session, std::string currentFolder, TFSR* window)
    : options_(options), session_(session), folder_(std::move(currentFolder)), window_(window) {}

ShellStartupHost::~ShellStartupHost() {
    if (session_.log == log_.get()) session_.log = nullptr;
}

Result ShellStartupHost::ReadSettings(StartupSettings& out) {
    LoadReport report = options_.Load(folder_);
    loadStatus_ = report.status;
    passwordConverted_ = report.passwordConverted;
    out.lang = options_.Language();
    out.rights = options_.Rights();
    out.transactionsFolder = Options::ResolveFolder(options_.TranFolder(), folder_);
    out.writeLog = options_.WriteWorkLog();
    out.workstationPasswordSet = options_.HasWorkstationPassword();
    // Messages of the start already speak the language of the settings.
    if (window_) SetUiLanguage(out.lang);
    log_ = std::make_unique<FileWorkLog>(out.transactionsFolder);
    session_.log = log_.get();
    return Result::Ok();
}

Result ShellStartupHost::PrepareDataFolder() {
    // The start writes nothing into the data folder: a first run's session
    // file is written when the program ends (the settings turn "запомнить
    // установки" on when there was none). Only an old reversibly stored
    // password is replaced by its hash at once, so that it does not stay
    // on disk.
    if (passwordConverted_) return options_.Save(folder_);
    return Result::Ok();
}

bool ShellStartupHost::AskWorkstationPassword() {
    if (!window_) return false;
    return ui::AskWorkstationPassword(window_, options_);
}

void ShellStartupHost::PeriodChanged(const WorkingPeriod&) {
    periodGiven_ = true;
    if (window_) window_->syncPeriod();
}

void ShellStartupHost::OpenStartupWindows() {
    if (!window_) return;
    // A year named on the command line is taken as it is; otherwise the
    // clock's year, or the latest year with a chart when it has none.
    if (!periodGiven_) window_->chooseStartYear();
    // The windows of the setting "Загружать при запуске программы" (chart,
    // balance, turnover balance, operations journal, ...) belong to later
    // pieces of work. The daily note of the calendar folder is ours.
    const QDate today = QDate::currentDate();
    const std::string folder = Options::ResolveFolder(options_.CalendarFolder(), folder_);
    const std::string name = today.toString(QStringLiteral("yyyyMMdd")).toStdString() + ".txt";
    const std::filesystem::path note = FindFileNoCase(folder, name);
    if (!note.empty()) window_->openTextEditor(QString::fromStdString(note.string()));
}

} // namespace srw::ui
