#pragma once
// The program's command line: "/Y" + year, "/M" + month, "/R" + month,
// "/Q". The dash works as well as the slash, letters may be lower case, and
// a value may follow as the next word ("-Y 2024"). An empty word ends the
// list. "/R" without a value recalculates the working month alone.
//
// A value that is not a number, or out of range, is an error rather than
// being ignored: an unattended "/R … /Q" run with a mistyped month must not
// quietly recalculate some other period.

#include <optional>
#include <string>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

struct CommandLine {
    enum class Problem { BadYear, BadMonth, BadRecalcMonth, Unknown };
    struct Fault {
        Problem problem;
        std::string word;  // the word as given
    };

    std::optional<int> year;        // "/Y"
    std::optional<int> month;       // "/M"
    bool recalc = false;            // "/R"
    std::optional<int> recalcFrom;  // its month; none: the working month
    bool quit = false;              // "/Q"
    std::vector<Fault> faults;

    bool ok() const { return faults.empty(); }
    // Unattended: nobody watches the run, so nothing may wait for a person.
    bool unattended() const { return quit; }
    // One line per fault, in the given language.
    std::string FaultText(Lang lang) const;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace srw
