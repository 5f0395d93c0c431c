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

#include "balances/MbCalcRecalculator.h"
#include "balances/ui/TFMBCalc.h"
#include "ledger/Options.h"
#include "ledger/UserRegistry.h"
#include "shell/BatchPrompt.h"
#include "shell/CommandLine.h"
#include "shell/FileWorkLog.h"
#include "shell/Login.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/TerminalStatus.h"
#include "shell/ui/QtPrompt.h"
#include "shell/ui/QtStatusSink.h"
#include "shell/ui/ShellStartupHost.h"
#include "shell/ui/TFHelp.h"
#include "shell/ui/TFLogin.h"
#include "shell/ui/TFSR.h"
#include "storage/ui/HelpTopic.h"
#include "storage/ui/Icons.h"
#include "storage/ui/UiText.h"

namespace {

std::string CurrentFolder() {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    return ec ? std::string(".") : folder;
}

// An unattended run has no one to type a password: a folder with a users
// table lets it in only as the user the administrator named (Login.h).
bool UnattendedLogin(std::string& folder, srw::UserPrompt& prompt, srw::Session& session) {
    if (!srw::Login::Required(folder)) return true;
    const srw::Lang lang = srw::SessionFileLanguage(folder);
    session.lang = lang;
    const srw::LoginOutcome outcome = srw::Login::Unattended(folder, srw::kUnattendedUserFile, lang);
    if (srw::Result r = srw::TakeOverLogin(outcome, session, folder); !r) {
        prompt.Message(srw::MessageKind::Error, r.message());
        return false;
    }
    return true;
}

// What the General Ledger calculator needs from this run, asked at every
// recalculation: the settings, folder and rights may change meanwhile.
srw::MbSetup LedgerSetup(const srw::Options& options, const std::string& folder, const srw::Session& session,
                         srw::UserPrompt* prompt) {
    srw::MbSetup s;
    s.options = &options;
    s.currentFolder = folder;
    s.mayRecalc = session.rights.chiefAccountant();
    s.administrator = session.rights.administrator();
    s.userName = session.user.nick.empty() ? srw::FileWorkLog::UserName() : session.user.nick;
    const std::string tran = srw::Options::ResolveFolder(options.TranFolder(), folder);
    const std::filesystem::path logFolder = tran.empty() ? std::filesystem::path(folder) : std::filesystem::path(tran);
    s.log = [logFolder](std::string_view text) { return srw::FileWorkLog(logFolder).Append(text); };
    s.logTail = [logFolder] { return srw::FileWorkLog(logFolder).ReadTail(); };
    s.prompt = prompt;
    return s;
}

int RunUnattended(const srw::CommandLine& commandLine) {
    std::string folder = CurrentFolder();
    srw::BatchPrompt prompt(std::cerr);
    srw::TerminalStatus status(std::cerr, isatty(STDERR_FILENO) != 0);
    srw::Session session;
    if (!UnattendedLogin(folder, prompt, session)) return srw::kExitFailure;
    srw::Options options;
    srw::RegisterLedgerRecalculator([&] { return LedgerSetup(options, folder, session, &prompt); });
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
    QApplication::setDesktopFileName(QStringLiteral("srw"));
    // The icons of every window and F1 anywhere (docs/ui.md).
    srw::ui::UseIconTheme();
    srw::ui::SetHelpHandler([](const QString& topic) { srw::ui::ShowHelp(topic); });
    std::vector<std::string> args;
    const QStringList qargs = QApplication::arguments();
    for (qsizetype i = 1; i < qargs.size(); ++i) args.push_back(qargs[i].toStdString());
    const srw::CommandLine commandLine = srw::ParseCommandLine(args);

    std::string folder = CurrentFolder();
    srw::Session session;
    if (srw::Login::Required(folder)) {
        // The login comes first: the user's record may name the folder whose
        // settings and data this run works with.
        const srw::Lang lang = srw::SessionFileLanguage(folder);
        srw::ui::SetUiLanguage(lang);
        session.lang = lang;
        srw::ui::QtPrompt prompt;
        srw::UserRegistry registry;
        srw::LoginOutcome outcome;
        if (!srw::ui::RunLogin(folder, lang, prompt, registry, outcome)) return srw::kExitFailure;
        if (srw::Result r = srw::TakeOverLogin(outcome, session, folder); !r) {
            prompt.Message(srw::MessageKind::Error, r.message());
            return srw::kExitFailure;
        }
        if (!outcome.warning.empty()) prompt.Message(srw::MessageKind::Warning, outcome.warning);
    }

    std::unique_ptr<QSplashScreen> splash;
    if (srw::SplashWanted(folder)) {
        splash = std::make_unique<QSplashScreen>(SplashPicture());
        splash->show();
        app.processEvents();
    }
    srw::Options options;
    srw::ui::TFSR window(session, &options, folder);
    // The permanent recalculation window is the program's calculator ("/R",
    // "пересчет остатков"): it runs the months on a worker with its abort button.
    srw::ui::TFMBCalc mbCalc([&] { return LedgerSetup(options, folder, session, &window.prompt()); },
                             &window.prompt());
    srw::RegisterRecalculator(&mbCalc);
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
