// srw: the windows program. It works in the current folder as the data
// folder. "/Y" year, "/M" month, "/R" month and "/Q" steer the start; with
// "/Q" the run is unattended and needs no display: messages go to stderr and
// the work log, and the exit code tells the outcome.

#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ledger/Options.h"
#include "shell/BatchPrompt.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/TerminalStatus.h"
#include "shell/ui/QtPrompt.h"
#include "shell/ui/QtStatusSink.h"
#include "shell/ui/ShellStartupHost.h"
#include "shell/ui/TFSR.h"
#include "storage/ui/UiText.h"

namespace {

std::string CurrentFolder() {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    return ec ? std::string(".") : folder;
}

// The login of named users (users.dbf) is not part of this build. A folder
// that has a users table is protected by it, so the program refuses to open
// such a folder rather than let anyone in without a password.
bool LoginAllowsStart(const std::string& folder, srw::UserPrompt& prompt, srw::UserInfo& user) {
    (void)user;
    if (srw::FindFileNoCase(folder, "users.dbf").empty()) return true;
    prompt.Message(srw::MessageKind::Error,
                   "Вхід користувачів (users.dbf) у цій збірці програми недоступний: папку даних не відкрито.\r"
                   "Вход пользователей (users.dbf) в этой сборке программы недоступен: папка данных не открыта.");
    return false;
}

int RunUnattended(const srw::CommandLine& commandLine) {
    const std::string folder = CurrentFolder();
    srw::BatchPrompt prompt(std::cerr);
    srw::TerminalStatus status(std::cerr, isatty(STDERR_FILENO) != 0);
    srw::Session session;
    if (!LoginAllowsStart(folder, prompt, session.user)) return srw::kExitFailure;
    srw::Options options;
    srw::ui::ShellStartupHost host(options, session, folder, nullptr);
    srw::Startup startup(host, prompt, status);
    srw::StartupOutcome outcome = startup.Run(commandLine, session);
    if (outcome.exitCode == srw::kExitOk && prompt.neededPerson()) return srw::kExitFailure;
    if (options.SaveOnExit()) {
        srw::Result r = options.Save(folder);
        if (!r) std::cerr << "srw: " << r.message() << "\n";
    }
    return outcome.exitCode;
}

QPixmap SplashPicture() {
    QPixmap pixmap(360, 200);
    pixmap.fill(QColor(0, 128, 128));
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(28);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("Сальдор"));
    return pixmap;
}

} // namespace

int main(int argc, char** argv) {
    // Unattended runs are recognised before Qt starts, so they work without a
    // display.
    {
        std::vector<std::string> raw(argv + 1, argv + argc);
        srw::CommandLine pre = srw::ParseCommandLine(raw);
        if (pre.unattended()) return RunUnattended(pre);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("srw"));
    std::vector<std::string> args;
    const QStringList qargs = QApplication::arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    const srw::CommandLine commandLine = srw::ParseCommandLine(args);

    const std::string folder = CurrentFolder();
    srw::Session session;
    {
        srw::ui::QtPrompt prompt;
        if (!LoginAllowsStart(folder, prompt, session.user)) return srw::kExitFailure;
    }

    std::unique_ptr<QSplashScreen> splash;
    if (srw::SplashWanted(folder)) {
        splash = std::make_unique<QSplashScreen>(SplashPicture());
        splash->show();
        app.processEvents();
    }
    srw::Options options;
    srw::ui::TFSR window(session, &options, folder);
    // Questions of the start (password, messages) must not hide behind it.
    splash.reset();

    srw::ui::ShellStartupHost host(options, session, folder, &window);
    srw::Startup startup(host, window.prompt(), window.status());
    const srw::StartupOutcome outcome = startup.Run(commandLine, session);
    if (outcome.quit) return outcome.exitCode;

    srw::ui::SetUiLanguage(session.lang);
    window.syncPeriod();
    window.applySettings();
    window.showMaximized();
    if (!host.loadStatus().empty()) window.status().ShowStatus(host.loadStatus());
    return app.exec();
}
