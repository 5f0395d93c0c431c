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
    // A first run in a folder leaves a session file behind at once, so the
    // folder is recognisably a data folder even if the program is killed.
    if (FindFileNoCase(folder_, kSessionFileName).empty() || passwordConverted_) return options_.Save(folder_);
    return Result::Ok();
}

bool ShellStartupHost::AskWorkstationPassword() {
    if (!window_) return false;
    return ui::AskWorkstationPassword(window_, options_);
}

void ShellStartupHost::PeriodChanged(const WorkingPeriod&) {
    if (window_) window_->syncPeriod();
}

void ShellStartupHost::OpenStartupWindows() {
    if (!window_) return;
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
