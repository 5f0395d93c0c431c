#pragma once
// Commands of srwcli.
//
// Each cmd_*.cpp file of this folder registers its commands with
// SRW_CLI_COMMAND; main.cpp finds them in the registry, prints --help from
// their synopses and dispatches. Exit codes follow Unix habits: 0 success,
// 1 failure, 2 bad usage. Results go to `out`, messages and progress to `err`.

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "storage/common/StatusSink.h"
#include "storage/common/UserPrompt.h"

namespace srw::cli {

constexpr int kExitOk = 0;
constexpr int kExitFail = 1;
constexpr int kExitUsage = 2;

struct Context {
    std::ostream& out;
    std::ostream& err;
    StatusSink& status;
    UserPrompt& prompt;
};

using Handler = int (*)(const std::vector<std::string>& args, Context& ctx);

struct Command {
    const char* name;      // first word on the command line
    const char* synopsis;  // one line: arguments and options
    const char* summary;   // one line: what it does
    Handler run;
    // `COMMAND --help`: the options one by one, what is printed, an example.
    const char* details = nullptr;
};

class Registry {
public:
    static bool Add(const Command& command);
    static const std::vector<Command>& All();
    static const Command* Find(const std::string& name);
};

#define SRW_CLI_COMMAND(id, ...) \
    static const bool srw_cli_registered_##id = ::srw::cli::Registry::Add(::srw::cli::Command{__VA_ARGS__})

// Options of one command: "--name value" for the names in `valued`, "--name"
// alone for the names in `flags`; everything else not starting with "--" is
// positional. An unknown option or a missing value is a usage error.
class Args {
public:
    Args(const std::vector<std::string>& args, std::set<std::string> valued, std::set<std::string> flags = {});

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& name) const { return values_.count(name) > 0; }
    std::optional<std::string> value(const std::string& name) const;
    // All values of an option that may be repeated (--answers A=1 --answers B=2).
    std::vector<std::string> values(const std::string& name) const;
    // An integer option within [lo, hi]; sets error() when it is not one.
    std::optional<int> integer(const std::string& name, int lo, int hi);

private:
    std::vector<std::string> positional_;
    std::multimap<std::string, std::string> values_;
    std::string error_;
};

// A number as a table cell: plain decimal with a point (never an exponent,
// never the locale's form), the shortest text that reads back to the same
// double. An amount that differs from whole cents only by the noise of
// adding doubles is written as those cents: 7214174.36, not
// 7214174.360000001.
std::string TsvNumber(double value);
// A text as a table cell: tabs and line ends become spaces so that the row
// stays one line.
std::string TsvCell(std::string text);

// Print "srwcli: <message>" and the command's synopsis; returns kExitUsage.
int UsageError(Context& ctx, const Command& command, const std::string& message);

} // namespace srw::cli
