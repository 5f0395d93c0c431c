#pragma once
// The start of the program, without windows.
//
// Order matters and is fixed here so a test can drive it. Before all of it
// the program runs the login (Login.h, TakeOverLogin below): a user's
// record may switch the current folder, and so decide which settings are
// read at all.
//   1. read the settings (nothing is written yet);
//   2. the stop file: when present the run ends before anything is logged,
//      created or asked - the administrator wants the data left alone;
//   3. make the data folder ready (a first run creates the session file) and
//      log the start;
//   4. the workstation password;
//   5. the command line: "/Y" and "/M" set the working period before any
//      window opens, so no window of the old year is left behind; "/R"
//      recalculates with the same rights check as the menu command;
//   6. the start-up windows - unless "/Q" ends the run here.
//
// "/Q" makes the run unattended: nobody is asked anything, messages go to the
// prompt (stderr in an unattended run) and to the work log, and the exit code
// tells success (0), failure (1) or a bad command line (2).

#include <filesystem>

#include "shell/CommandLine.h"
#include "shell/Login.h"
#include "shell/Session.h"
#include "storage/common/Result.h"
#include "storage/common/StatusSink.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Recalculator;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// What the start needs to know from the settings.
struct StartupSettings {
    Lang lang = Lang::Ukrainian;
    RightsLevel rights = RightsLevel::View;
    std::filesystem::path transactionsFolder;  // where the stop file and the log live
    bool writeLog = false;                     // "записывать в протокол"
    bool workstationPasswordSet = false;
};

// The program around the start: the settings holder and the windows.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    // Read the session file of the current folder. Must not write anything.
    virtual Result ReadSettings(StartupSettings& out) = 0;
    // Create what a first run needs (the session file when missing).
    virtual Result PrepareDataFolder() = 0;
    // Ask for the workstation password; false when it was not given.
    virtual bool AskWorkstationPassword() = 0;
    // The working period was set from the command line ("/Y", "/M"), even
    // to the values already in force.
    virtual void PeriodChanged(const WorkingPeriod& period) = 0;
    // Open the windows the settings list for the start.
    virtual void OpenStartupWindows() = 0;
};

struct StartupOutcome {
    bool quit = false;  // end the program instead of running the message loop
    int exitCode = kExitOk;
};

class Startup {
public:
    Startup(StartupHost& host, UserPrompt& prompt, StatusSink& status);

    // The calculator for "/R"; the registered one unless set.
    void setRecalculator(Recalculator* recalculator) { recalculator_ = recalculator; }

    StartupOutcome Run(const CommandLine& commandLine, Session& session);

private:
    void Say(Session& session, MessageKind kind, const std::string& text);
    StartupOutcome End(Session& session, int exitCode, bool logged);

    StartupHost& host_;
    UserPrompt& prompt_;
    StatusSink& status_;
    Recalculator* recalculator_;
    bool unattended_ = false;
};

// Recalculate months fromMonth..toMonth of the working year, as the menu
// command and "/R" do: chief accountant's rights, a calculator present, and
// nothing to do when fromMonth is after toMonth.
Result RecalculateMonths(const Session& session, Recalculator* recalculator, int fromMonth, int toMonth,
                         StatusSink& status);

// Before the start: the login's outcome taken over by the session (the
// user's values) and the user's folder made the current folder, so that the
// settings, the log and the data read next are that user's.
Result TakeOverLogin(const LoginOutcome& outcome, Session& session, std::string& currentFolder);

// The interface language of the session file of `folder`, for the login's
// words before the settings are read; Ukrainian when there is none.
Lang SessionFileLanguage(const std::string& folder);

// The message when no calculator is linked in.
std::string RecalcUnavailableText(Lang lang);

} // namespace srw
