// srwcli: the batch side of the program. It works in the current folder as
// the data folder (or in the folder given with -C), like the windows do.

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "shell/BatchPrompt.h"
#include "shell/TerminalStatus.h"

namespace {

// Global so that the signal handler can reach the running command's status sink; it is null before
// the sink exists and after the command returns, and then an interrupt does nothing here.
srw::StatusSink* g_status = nullptr;

// On SIGINT or SIGTERM this asks the status sink to abort, so the command can stop on its own path
// instead of the process being killed at once.
extern "C" void OnInterrupt(int) {
    if (g_status) g_status->RequestAbort();
}

void PrintHelp(std::ostream& out) {
    out << "usage: srwcli [-C DIR] [-q] COMMAND [ARGS...]\n"
           "       srwcli --help | --version\n\n"
           "Works in the current folder as the data folder.\n\n"
           "options:\n"
           "  -C DIR      use DIR as the data folder\n"
           "  -q          no progress on stderr\n"
           "  --help      this text; 'srwcli COMMAND --help' for one command\n"
           "  --version   the program version\n\n"
           "commands:\n";
    for (const auto& c : srw::cli::Registry::All()) {
        std::string head = std::string("  ") + c.name;
        out << head;
        // Pads each command name to column 16 so the summaries line up; a head of 16 characters or
        // more gets one space. For example, "words" makes the head "  words" of 7 characters,
        // which is followed by 9 spaces.
        out << std::string(head.size() < 16 ? 16 - head.size() : 1, ' ') << c.summary << "\n";
    }
    out << "\nexit codes: 0 success, 1 failure, 2 bad usage\n";
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool quiet = false;
    size_t i = 0;
    // Global options come before the command name, and the first argument without a leading dash
    // ends the loop as the command. --help and --version exit at once, wherever they appear among
    // the options.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintHelp(std::cout);
            return srw::cli::kExitOk;
        }
        if (a == "--version") {
            std::cout << "srwcli 0.1.0\n";
            return srw::cli::kExitOk;
        }
        if (a == "-q") {
            quiet = true;
        } else if (a == "-C") {
            if (i + 1 >= args.size()) {
                std::cerr << "srwcli: -C needs a folder\n";
                return srw::cli::kExitUsage;
            }
            std::error_code ec;
            // Changes the process's current directory, so every command that reads the current
            // path treats DIR as the data folder; ++i consumes the folder argument.
            std::filesystem::current_path(args[++i], ec);
            if (ec) {
                std::cerr << "srwcli: cannot use folder " << args[i] << ": " << ec.message() << "\n";
                return srw::cli::kExitFail;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "srwcli: unknown option " << a << " (see srwcli --help)\n";
            return srw::cli::kExitUsage;
        } else {
            break;
        }
    }
    if (i >= args.size()) {
        std::cerr << "srwcli: no command given (see srwcli --help)\n";
        return srw::cli::kExitUsage;
    }
    const srw::cli::Command* command = srw::cli::Registry::Find(args[i]);
    if (!command) {
        std::cerr << "srwcli: unknown command '" << args[i] << "' (see srwcli --help)\n";
        return srw::cli::kExitUsage;
    }
    std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    // Help for one command is given only when --help or -h is the first argument after its name;
    // later on, it goes to the command's own parser.
    if (!rest.empty() && (rest[0] == "--help" || rest[0] == "-h")) {
        std::cout << "usage: srwcli " << command->name << " " << command->synopsis << "\n" << command->summary << "\n";
        if (command->details) std::cout << "\n" << command->details;
        std::cout << "\nWorks in the current folder as the data folder (srwcli -C DIR for another).\n"
                     "Results on stdout, messages and progress on stderr.\n"
                     "exit codes: 0 success, 1 failure, 2 bad usage\n";
        return srw::cli::kExitOk;
    }

    // The status sink is told whether stderr is a terminal and whether -q was given, and it
    // decides from both how to show progress.
    srw::TerminalStatus status(std::cerr, isatty(STDERR_FILENO) != 0, quiet);
    srw::BatchPrompt prompt(std::cerr);
    g_status = &status;
    // The handlers are installed only after g_status points at a live sink.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    srw::cli::Context ctx{std::cout, std::cerr, status, prompt};
    int rc = command->run(rest, ctx);
    std::cout.flush();
    // A command that reported success still exits with failure when the batch prompt reports that
    // a person was needed.
    if (rc == srw::cli::kExitOk && prompt.neededPerson()) rc = srw::cli::kExitFail;
    // Cleared before the status sink is destroyed at the end of main, so a late signal does not
    // reach a dead object.
    g_status = nullptr;
    return rc;
}
