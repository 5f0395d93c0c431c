#pragma once
// What the template functions ask of the one who runs the template.
//
// RepResolver (the numeric names of template expressions) and the text
// functions need the interpreter's state: its date, decimals and variables,
// the evaluation of nested expressions, the owner's callbacks, the user of
// the session. TRep implements this interface; the calculator window and
// tests implement it with small classes of their own. Everything here is
// per run: a RepEnv never reaches process-wide settings.
//
// Calls come back into the implementer (EvalNumber of an argument resolves
// further names through the same resolver), so an implementation must be
// re-entrant; the evaluator bounds the depth.

#include <optional>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "templates/RepCalendar.h"
#include "templates/RepFormat.h"

namespace srw {

class UserPrompt;

// The user of the session, as the login found it.
struct RepUser {
    std::string login;     // "@USER"
    std::string fullName;  // "@USERNAME"
    std::string note;      // "@USERNOTE"
    int number = 0;        // "@USERID"
    int group = 0;         // "@USERGROUP"
};

// Two day counts of a month that the production calendar keeps
// ("@CKDS", "@CKDR").
struct ProductionDayCounts {
    int calendarDays = 0;  // days of the month less its holidays
    int workingDays = 0;   // less also the weekends
};

class RepEnv {
public:
    virtual ~RepEnv() = default;

    // --- The interpreter's date ----------------------------------------------
    // Working year; the interpreter's month (1-12) and day (1-31).
    virtual int Year() const = 0;
    virtual int Month() const = 0;
    virtual int Day() const = 0;

    // --- Formats and the run's rounding ------------------------------------
    // Decimals, decimal point, grouping and rounding step of this run
    // ("%PREC", "%DECIMALPOINT", "%ROUND" change them here).
    virtual RepFormat& Format() = 0;

    // --- Evaluation -------------------------------------------------------------
    virtual std::string EvalText(std::string_view text) = 0;
    // Reports its own errors (unless silent) and sets the interpreter's
    // LastError; 0 on failure.
    virtual double EvalNumber(std::string_view text) = 0;
    // A condition of "@IF" (the interpreter's comparison rules).
    virtual bool EvalCondition(std::string_view text) = 0;

    // --- Variables (the named cells of the template) ------------------------
    // Whether the template has any records; variables exist only then.
    virtual bool HasRecords() const = 0;
    // Names are trimmed, upper-cased and lose one leading "@" by the
    // implementer. nullopt when no cell has the name.
    virtual std::optional<std::string> GetVar(std::string_view name) = 0;
    virtual void ClearVar(std::string_view name) = 0;

    // --- The owner's callbacks ----------------------------------------------
    // nullopt when the owner assigned no OnValue / OnText; otherwise the
    // owner's answer.
    virtual std::optional<double> OnValue(std::string_view name, std::string_view arguments) = 0;
    virtual std::optional<std::string> OnText(std::string_view text) = 0;

    // --- Session facts ------------------------------------------------------------
    // The current loop pass ("@NUMP").
    virtual int LoopCounter() const = 0;
    virtual RepUser User() const = 0;
    // The text of the last analytic selection ("@ANSELRESULT"); empty if none.
    virtual std::string AnSelResult() const = 0;
    // The production calendar's counts of a month; nullopt when the program
    // has no calendar (the functions then give an empty text).
    virtual std::optional<ProductionDayCounts> ProductionDays(int year, int month) = 0;

    // The working days and hours of the year's calendar file ("@WRKD",
    // "@WRKH"), read once when the interpreter was made.
    virtual const RepCalendar& WorkCalendar() const = 0;

    // Questions and messages of the functions ("@RATE" with "+", the bank
    // control sum, "@CALL" being off); may be null (batch runs).
    virtual UserPrompt* Prompt() = 0;
    // The interface language of those messages.
    virtual Lang Language() const = 0;

    // True while text from a file named by the template ("@SUBST") is
    // evaluated: no "@CALL", no "@RATE" question, no messages.
    virtual bool Restricted() const { return false; }
};

} // namespace srw
