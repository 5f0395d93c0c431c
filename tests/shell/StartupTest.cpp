/*
 * Tests the startup sequence: Startup::Run reads settings through a StartupHost, may stop on a
 * stop file, prepares the data folder, checks the workstation password, applies the command line
 * to the session's period, optionally recalculates, and either opens the windows or quits with an
 * exit code. FakeHost records each host call in a trace string, so each test checks the exact
 * order of the steps. FileLog and the session file show whether anything was written to disk.
 * CountingRecalculator records the month ranges it is asked to recalculate.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "shell/BatchPrompt.h"
#include "shell/Recalculator.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/WorkLog.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

// A data folder of its own for each test.
class TempFolder {
public:
    // Two random numbers in the name give each test its own folder under the system temp
    // directory.
    TempFolder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("srw_shell_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Writing an empty string creates an empty file with exactly this name and case.
    void Touch(const std::string& name) const { std::ofstream(path_ / name) << ""; }
    // Counts every entry in the folder; the stop-file test uses it to prove that no session file
    // or log appeared.
    size_t Count() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(path_), fs::directory_iterator()));
    }

private:
    fs::path path_;
};

// Records what the start asked of the program; writes the session file and
// the log into the folder the way the real program does, so a test can see
// whether anything was written.
class FakeHost : public StartupHost {
public:
    // The settings returned to Startup point at the test folder, so files the tests put there are
    // in the folder the start is given.
    explicit FakeHost(const fs::path& folder) : folder_(folder) { settings.transactionsFolder = folder; }
    Result ReadSettings(StartupSettings& out) override {
        trace += "read;";
        out = settings;
        return Result::Ok();
    }
    Result PrepareDataFolder() override {
        trace += "prepare;";
        // The session file is written only here, so it exists only if preparation ran.
        std::ofstream(folder_ / kSessionFileName) << "RLang=0\r\n";
        return Result::Ok();
    }
    bool AskWorkstationPassword() override {
        trace += "password;";
        return passwordAnswer;
    }
    // Each period change is recorded as "period year/month;", so a test can see both the new
    // period and whether it came before "windows;".
    void PeriodChanged(const WorkingPeriod& p) override {
        trace += "period " + std::to_string(p.year()) + "/" + std::to_string(p.month()) + ";";
    }
    void OpenStartupWindows() override { trace += "windows;"; }

    StartupSettings settings;
    bool passwordAnswer = true;
    std::string trace;

private:
    fs::path folder_;
};

// Writes every log line into SRW.LOG of the folder.
class FileLog : public WorkLog {
public:
    explicit FileLog(fs::path file) : file_(std::move(file)) {}
    // Every line goes both to SRW.LOG, with CRLF, and to lines; the call always reports success.
    bool Append(std::string_view action) override {
        std::ofstream(file_, std::ios::app) << action << "\r\n";
        lines.emplace_back(action);
        return true;
    }
    std::vector<std::string> lines;

private:
    fs::path file_;
};

class CountingRecalculator : public Recalculator {
public:
    // The fail message contains "wrong accounts", which a later test looks for in the error
    // stream.
    Result Recalculate(int year, int from, int to, StatusSink&) override {
        calls.push_back({year, from, to});
        return fail ? Result::Fail("month 3 has wrong accounts") : Result::Ok();
    }
    struct Call {
        int year, from, to;
    };
    std::vector<Call> calls;
    bool fail = false;
};

class StartupTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so folder exists before host and log take its path,
    // and err exists before prompt takes it.
    StartupTest() : host(folder.path()), log(folder.path() / "SRW.LOG"), prompt(err) {
        host.settings.writeLog = true;
        host.settings.rights = RightsLevel::Chief;
        // A working period of June 2024, day 15; tests check that a rejected command line leaves
        // it as it is.
        session.period = WorkingPeriod(2024, 6, 15);
        session.log = &log;
        session.user.nick = "ivan";
    }
    // A new Startup is built on every call, so one test can run several starts against the same
    // session and host.
    StartupOutcome Run(const std::vector<std::string>& args, Recalculator* recalc) {
        Startup startup(host, prompt, status);
        startup.setRecalculator(recalc);
        return startup.Run(ParseCommandLine(args), session);
    }

    TempFolder folder;
    FakeHost host;
    FileLog log;
    std::ostringstream err;
    BatchPrompt prompt;
    NullStatusSink status;
    Session session;
};

TEST_F(StartupTest, StopFileEndsTheRunBeforeAnythingIsWrittenOrAsked) {
    folder.Touch("STOPSRW!.$$$");  // created on a Windows machine, upper case
    host.settings.workstationPasswordSet = true;
    // The trace stops at "read;", so the stop file is checked after the settings are read but
    // before preparing, asking for the password or parsing /Y.
    StartupOutcome out = Run({"/Y2004", "/R1", "/Q"}, nullptr);
    EXPECT_TRUE(out.quit);
    EXPECT_NE(out.exitCode, kExitOk);
    EXPECT_EQ(host.trace, "read;");
    EXPECT_EQ(folder.Count(), 1u);  // only the stop file: no session file, no log
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(session.period.year(), 2024);
}

TEST_F(StartupTest, CommandLineSetsThePeriodBeforeStartupWindowsOpen) {
    // "-Y" with its value as a separate argument is accepted like "/Y2004"; the day of the period
    // stays 15.
    StartupOutcome out = Run({"-Y", "2004", "/M12"}, nullptr);
    EXPECT_FALSE(out.quit);
    EXPECT_EQ(host.trace, "read;prepare;period 2004/12;windows;");
    EXPECT_EQ(session.period, WorkingPeriod(2004, 12, 15));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "старт 2.56h ivan");
}

TEST_F(StartupTest, QuitAloneOpensAndClosesWithoutWindows) {
    StartupOutcome out = Run({"/Q"}, nullptr);
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(out.exitCode, kExitOk);
    EXPECT_EQ(host.trace, "read;prepare;");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"старт 2.56h ivan", "стоп - ivan"}));
}

TEST_F(StartupTest, RecalculationWithoutCalculatorFailsUnattendedWithoutQuestions) {
    host.settings.lang = Lang::Russian;
    // Without a calculator, /R fails: the text goes to the error stream and the log, and no
    // question is asked.
    StartupOutcome out = Run({"/Y2004", "/M12", "/R1", "/Q"}, nullptr);
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(out.exitCode, kExitFailure);
    EXPECT_FALSE(prompt.neededPerson());
    EXPECT_NE(err.str().find(RecalcUnavailableText(Lang::Russian)), std::string::npos);
    // The failure is in the work log, between start and stop.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1], RecalcUnavailableText(Lang::Russian));
    EXPECT_EQ(log.lines[2], "стоп - ivan");
    EXPECT_NE(RecalcUnavailableText(Lang::Ukrainian), RecalcUnavailableText(Lang::Russian));
}

TEST_F(StartupTest, RecalculationRunsFromTheGivenMonthToTheWorkingMonth) {
    CountingRecalculator recalc;
    StartupOutcome out = Run({"/Y2004", "/M12", "/R1", "/Q"}, &recalc);
    EXPECT_EQ(out.exitCode, kExitOk);
    ASSERT_EQ(recalc.calls.size(), 1u);
    EXPECT_EQ(recalc.calls[0].year, 2004);
    // /R1 recalculates from month 1 up to the working month set by /M12.
    EXPECT_EQ(recalc.calls[0].from, 1);
    EXPECT_EQ(recalc.calls[0].to, 12);

    // A start month after the working month recalculates nothing, successfully.
    recalc.calls.clear();
    // With a February period, /R3 starts after the working month, so nothing is recalculated and
    // the exit code stays OK.
    session.period = WorkingPeriod(2024, 2, 1);
    out = Run({"/R3", "/Q"}, &recalc);
    EXPECT_EQ(out.exitCode, kExitOk);
    EXPECT_TRUE(recalc.calls.empty());

    // A failing calculator gives a failing exit code.
    recalc.fail = true;
    out = Run({"/R", "/Q"}, &recalc);
    EXPECT_EQ(out.exitCode, kExitFailure);
    EXPECT_NE(err.str().find("wrong accounts"), std::string::npos);
}

TEST_F(StartupTest, RecalculationNeedsChiefAccountantRights) {
    CountingRecalculator recalc;
    host.settings.rights = RightsLevel::Accountant;
    StartupOutcome out = Run({"/R1", "/Q"}, &recalc);
    EXPECT_EQ(out.exitCode, kExitFailure);
    EXPECT_TRUE(recalc.calls.empty());
}

TEST_F(StartupTest, BadUnattendedCommandLineDoesNothing) {
    CountingRecalculator recalc;
    // Month 13 is rejected before any work, giving the usage exit code with nothing logged,
    // recalculated or changed.
    StartupOutcome out = Run({"/M13", "/R1", "/Q"}, &recalc);
    EXPECT_EQ(out.exitCode, kExitUsage);
    EXPECT_TRUE(recalc.calls.empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(session.period.month(), 6);
}

TEST_F(StartupTest, BadInteractiveValueIsToldAndTheCurrentOneKept) {
    // Interactively, the bad /Mx is reported once as a message, the period stays June, and the
    // start goes on to the windows with no "period" step.
    ScriptedPrompt scripted;
    Startup startup(host, scripted, status);
    StartupOutcome out = startup.Run(ParseCommandLine({"/Mx"}), session);
    EXPECT_FALSE(out.quit);
    EXPECT_EQ(session.period.month(), 6);
    EXPECT_EQ(scripted.messages(), 1);
    EXPECT_EQ(host.trace, "read;prepare;windows;");
}

TEST_F(StartupTest, WorkstationPassword) {
    host.settings.workstationPasswordSet = true;
    host.passwordAnswer = false;
    // With no /Q, a wrong password answer ends the run right after "password;".
    StartupOutcome out = Run({}, nullptr);
    EXPECT_TRUE(out.quit);
    EXPECT_EQ(host.trace, "read;prepare;password;");

    // Unattended nobody can type it: the run fails instead of waiting.
    host.trace.clear();
    out = Run({"/Q"}, nullptr);
    EXPECT_EQ(out.exitCode, kExitFailure);
    EXPECT_EQ(host.trace, "read;prepare;");
}

TEST(SessionRights, AdministratorOnlyWithThePassword) {
    // The administrator level is refused for an empty password, a wrong password and a null
    // checker, and the level stays below chief accountant until the right password is given.
    SessionRights rights(RightsLevel::View);
    auto check = [](std::string_view p) { return p == "secret"; };
    EXPECT_FALSE(rights.EnterAdministrator(check, "", Lang::Ukrainian));
    EXPECT_FALSE(rights.EnterAdministrator(check, "guess", Lang::Ukrainian));
    EXPECT_FALSE(rights.EnterAdministrator(nullptr, "secret", Lang::Ukrainian));
    EXPECT_FALSE(rights.chiefAccountant());
    EXPECT_FALSE(rights.RequireChief(Lang::Russian));
    EXPECT_TRUE(rights.EnterAdministrator(check, "secret", Lang::Ukrainian));
    EXPECT_TRUE(rights.administrator());
    EXPECT_TRUE(rights.chiefAccountant());
    EXPECT_TRUE(rights.mayEnterData());
    EXPECT_EQ(SessionRights(RightsLevel::Accountant).operationsTask(), '1');
    // A setting value of 7 maps to the View level.
    EXPECT_EQ(SessionRights::LevelFromSetting(7), RightsLevel::View);
}

} // namespace
} // namespace srw
