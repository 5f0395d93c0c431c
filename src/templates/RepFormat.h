#pragma once
// How a template run writes numbers and dates.
//
// Two kinds of values live here. The system part (separators, short date
// and time formats) comes from the settings and the locale through
// MakeRepFormat when a run starts. The run part (decimals, decimal point,
// grouping, rounding step) starts from the settings too but is changed by
// the template's own settings lines ("%PREC", "%DECIMALPOINT",
// "NO1000SEPARATOR", "%ROUND"). Both travel with the run: nothing here is
// process-wide, so a "%ROUND(1)" in one form never changes how the next
// report, or the rest of the program, rounds its amounts.

#include <string>
#include <string_view>

#include "storage/common/NumberFormat.h"

namespace srw {

class Options;

struct RepFormat {
    // --- The system's formats ---------------------------------------------
    char decimalSeparator = ',';
    // '\0' when the system groups no thousands.
    char thousandsSeparator = ' ';
    // Short date pattern in Qt's letters: "dd", "d", "MM", "M", "yyyy", "yy";
    // any other character is written as it stands.
    std::string shortDateFormat = "dd.MM.yyyy";
    // Long time pattern: "hh" / "h", "mm", "ss"; other characters as written.
    std::string longTimeFormat = "hh:mm:ss";

    // --- The run's state ----------------------------------------------------
    int decimals = 2;              // "%PREC"
    char decimalPoint = ',';       // "%DECIMALPOINT"
    bool thousands = true;         // off after "NO1000SEPARATOR"
    double roundStep = 0.01;       // "%ROUND"; the settings' step at the start

    // The NumberFormat the evaluator reads numbers with: the template's
    // decimal point, the system's thousands separator.
    NumberFormat Numbers() const;
};

// The defaults of the program with the settings' decimals, rounding step
// and numbers; `decimalSeparator`/`thousandsSeparator` of the locale are
// taken from the settings' NumberFormat.
RepFormat MakeRepFormat(const Options& options);

// A numeric cell's text: `value` with 16 significant digits, then rounded to
// `decimals` (0..15, halves away from zero), written with `decimalPoint`
// and, when `grouped` and the separator is not '\0', thousands grouped with
// `thousandsSeparator`. A negative value begins with "-"; -0 is written "0".
// Not finite: "?".
std::string CellNumberText(double value, int decimals, char decimalPoint, bool grouped, char thousandsSeparator);

// The same with the run's decimals, point and grouping.
std::string CellNumberText(double value, const RepFormat& fmt);

} // namespace srw
