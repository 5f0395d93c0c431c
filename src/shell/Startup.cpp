/*
 * Runs the windowless start in a fixed sequence against a host, a prompt and a status sink, with
 * helpers for recalculation, login take-over and the session file's language. Run copies the
 * settings into the Session, may stop at the stop file, a bad unattended command line, folder
 * preparation or the workstation password, then applies the command line's period and
 * recalculation. Endings after the start entry is logged go through End, which logs the stop;
 * earlier ones log nothing. The unattended flag set at the top of Run decides whether messages
 * also reach the work log.
 */
#include "shell/Startup.h"

#include "ledger/Options.h"
#include "shell/Recalculator.h"
#include "shell/StartupFiles.h"
#include "shell/WorkLog.h"

namespace srw {

std::string RecalcUnavailableText(Lang lang) {
    return std::string(Pick(lang, "Перерахунок Головної Книги недоступний у цій збірці програми",
                            "Пересчет Главной Книги недоступен в этой сборке программы"));
}

Result RecalculateMonths(const Session& session, Recalculator* recalculator, int fromMonth, int toMonth,
                         StatusSink& status) {
    // Rights come before the calculator check, so a session without chief accountant's rights gets
    // the rights message even in a build with no calculator.
    if (Result r = session.rights.RequireChief(session.lang); !r) return r;
    if (!recalculator) return Result::Fail(RecalcUnavailableText(session.lang));
    if (!WorkingPeriod::ValidMonth(fromMonth) || !WorkingPeriod::ValidMonth(toMonth))
        return Result::Fail(std::string(Pick(session.lang, "Неправильний місяць перерахунку",
                                             "Неверный месяц пересчета")));
    // An empty range succeeds without calling the calculator: from 5 to 3 does nothing and returns
    // Ok.
    if (fromMonth > toMonth) return Result::Ok();
    // The year is always the session's working year; only the months come from the caller.
    return recalculator->Recalculate(session.period.year(), fromMonth, toMonth, status);
}

Result TakeOverLogin(const LoginOutcome& outcome, Session& session, std::string& currentFolder) {
    if (!outcome.ok) return Result::Fail(outcome.message);
    // The user is taken over only after the folder switch succeeds, so a failed switch leaves the
    // session's user as it was.
    if (Result r = Login::EnterUserFolder(outcome, currentFolder, session.lang); !r) return r;
    session.user = outcome.user;
    return Result::Ok();
}

Lang SessionFileLanguage(const std::string& folder) {
    const std::filesystem::path file = FindFileNoCase(folder, kSessionFileName);
    Options options;
    // No session file, or one that fails to load, means Ukrainian.
    if (file.empty() || !options.LoadFile(file.string())) return Lang::Ukrainian;
    return options.Language();
}

Startup::Startup(StartupHost& host, UserPrompt& prompt, StatusSink& status)
    : host_(host), prompt_(prompt), status_(status), recalculator_(RegisteredRecalculator()) {}

void Startup::Say(Session& session, MessageKind kind, const std::string& text) {
    prompt_.Message(kind, text);
    // An unattended run leaves its trace in the work log as well: nobody saw
    // the screen.
    if (unattended_) session.Log(text);
}

StartupOutcome Startup::End(Session& session, int exitCode, bool logged) {
    if (logged) session.Log(StopLogText(session.user));
    return StartupOutcome{true, exitCode};
}

StartupOutcome Startup::Run(const CommandLine& commandLine, Session& session) {
    unattended_ = commandLine.unattended();

    StartupSettings settings;
    // Nothing has been logged yet, so this ending writes no stop entry and only the prompt hears
    // of it.
    if (Result r = host_.ReadSettings(settings); !r) {
        prompt_.Message(MessageKind::Error, r.message());
        return StartupOutcome{true, kExitFailure};
    }
    session.lang = settings.lang;
    session.rights.setLevel(settings.rights);
    session.writeLog = settings.writeLog;

    // Checked before the command line and before PrepareDataFolder, so even a malformed command
    // line or a first run ends here without creating anything.
    if (StopFilePresent(settings.transactionsFolder)) {
        prompt_.Message(MessageKind::Warning,
                        std::string(Pick(session.lang,
                                         "Роботу з даними заборонено адміністратором (файл stopsrw!.$$$).\n"
                                         "Програму буде закрито.",
                                         "Работа с данными запрещена администратором (файл stopsrw!.$$$).\n"
                                         "Программа будет закрыта.")));
        return StartupOutcome{true, kExitFailure};
    }

    if (!commandLine.ok() && unattended_) {
        // Nothing has been written yet; a bad unattended command line does nothing.
        prompt_.Message(MessageKind::Error, commandLine.FaultText(session.lang));
        return StartupOutcome{true, kExitUsage};
    }

    if (Result r = host_.PrepareDataFolder(); !r) {
        prompt_.Message(MessageKind::Error, r.message());
        return StartupOutcome{true, kExitFailure};
    }
    // The start entry goes in only once the data folder is ready; from here every ending of the
    // run goes through End so a stop entry pairs with it.
    session.Log(StartLogText(session.user));

    if (settings.workstationPasswordSet) {
        if (unattended_) {
            Say(session, MessageKind::Error,
                std::string(Pick(session.lang,
                                 "На цьому робочому місці встановлено пароль: запуск без оператора неможливий",
                                 "На этом рабочем месте установлен пароль: запуск без оператора невозможен")));
            return End(session, kExitFailure, true);
        }
        if (!host_.AskWorkstationPassword()) return End(session, kExitFailure, true);
    }

    if (!commandLine.ok()) {
        // Interactive: say what was wrong and keep the values in force.
        prompt_.Message(MessageKind::Warning, commandLine.FaultText(session.lang));
    }
    bool periodChanged = false;
    // A value equal to the one in force is not set again.
    if (commandLine.year && *commandLine.year != session.period.year()) {
        session.period.setYear(*commandLine.year);
        periodChanged = true;
    }
    if (commandLine.month && *commandLine.month != session.period.month()) {
        session.period.setMonth(*commandLine.month);
        periodChanged = true;
    }
    // Also a year or month equal to the one in force: the command line has
    // named the period, and the program does not choose one of its own.
    if (periodChanged || commandLine.year || commandLine.month) host_.PeriodChanged(session.period);

    int exitCode = kExitOk;
    if (commandLine.recalc) {
        // Without a start month "/R" recalculates just the working month; with working month 7 and
        // a start month of 3 it runs months 3 to 7.
        const int from = commandLine.recalcFrom.value_or(session.period.month());
        const int to = session.period.month();
        // An abort requested earlier must not cut this recalculation short.
        status_.ClearAbort();
        Result r = RecalculateMonths(session, recalculator_, from, to, status_);
        if (!r) {
            // Failure is reported in both modes; success is announced only when unattended, where
            // the message also reaches the log.
            Say(session, MessageKind::Error, r.message());
            exitCode = kExitFailure;
        } else if (unattended_) {
            Say(session, MessageKind::Info,
                from > to ? std::string(Pick(session.lang, "Перераховувати нічого: місяць перерахунку пізніше робочого",
                                             "Пересчитывать нечего: месяц пересчета позже рабочего"))
                          : std::string(Pick(session.lang, "Перерахунок Головної Книги виконано",
                                             "Пересчет Главной Книги выполнен")));
        }
    }

    // With "/Q" the run ends and logs its stop; otherwise the windows open and the exit code
    // travels in an outcome that does not quit.
    if (commandLine.quit) return End(session, exitCode, true);
    host_.OpenStartupWindows();
    return StartupOutcome{false, exitCode};
}

} // namespace srw
