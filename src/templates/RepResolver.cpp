/*
 * Resolve turns each name of a template expression into a number through a fixed chain of checks.
 * Named @-functions come first, then turnovers, ABS, analytic @AF_ names, the ledger letters and
 * the check functions; the owner's OnValue takes any other name with arguments, and Bare takes
 * names without any. Helpers split the argument text with SplitArguments, compute numeric
 * arguments through Number and Integer with env_.EvalNumber, and read account codes with the
 * journal's separator. Most branches that need the ledger, its settings or its registry return 0
 * when these are absent, but the letters S, SD, SC, D, C and A fall through to OnValue when there
 * is no chart.
 */
#include "templates/RepResolver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ledger/AccountCode.h"
#include "ledger/Chart.h"
#include "ledger/CurrencyRate.h"
#include "ledger/Options.h"
#include "ledger/Tans.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "storage/common/UserPrompt.h"
#include "templates/RepDates.h"
#include "templates/RepEnv.h"
#include "templates/RepLedger.h"
#include "templates/RoundToStep.h"

namespace srw {
namespace {

// Every entry ends with a comma, the last one included; IsCurrencyName's walk depends on this.
constexpr std::string_view kCurrencies =
    "UAH,AUD,ATS,BEF,CAD,DKK,FIM,FRF,DEM,GRD,ISK,IEP,ITL,JPY,NLG,NOK,PTE,ESP,SEK,CHF,GBP,USD,XEU,XDR,AZM,CZK,EEK,"
    "HUF,KZT,LVL,LTL,MDL,SGD,SKK,TRL,TMM,RUR,UZS,PLN,RUB,$,DM,EUR,";

// The directory type Bare looks for when a currency name stands alone.
constexpr int kRatesDirectoryType = 2;

bool Is(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The whole trimmed text must be an integer: " 12 " gives 12, while "12a" and "" give nothing;
// from_chars accepts a leading '-'.
std::optional<int> PlainInteger(std::string_view text) {
    const std::string t = TrimBoth(text);
    int v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// Characters from..from+count-1 (1-based) read as an integer; 0 when absent
// or not digits.
int DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
    // Counts from 1: DigitsAt("ab12cd", 3, 2) reads "12" and gives 12. Text too short for the
    // range gives 0.
    if (text.size() < from - 1 + count) return 0;
    return PlainInteger(text.substr(from - 1, count)).value_or(0);
}

// A library or function name may be quoted so that the evaluator leaves it
// alone.
std::string Unquoted(const std::string& text) {
    std::string t = TrimBoth(text);
    // Quotes are removed only when they stand at both ends.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return t;
}

// NaN and infinities give 0, values beyond int are clamped, and the rest truncate toward zero:
// -2.7 gives -2.
int Truncated(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::trunc(v);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

RepResolver::RepResolver(RepEnv& env, RepLedger* ledger, RepCall call)
    : env_(env), ledger_(ledger), call_(std::move(call)) {}

bool RepResolver::IsCurrencyName(std::string_view upperName) {
    // Whole entries only: a plain search for "SD," would take the name SD
    // for a currency because the list holds "USD,".
    if (upperName.empty()) return false;
    std::size_t pos = 0;
    // Walks entry by entry, each ending at its comma; after the last comma pos reaches the end and
    // the loop stops. The match is exact and case-sensitive, so callers pass upper case.
    while (pos < kCurrencies.size()) {
        const std::size_t comma = kCurrencies.find(',', pos);
        if (kCurrencies.substr(pos, comma - pos) == upperName) return true;
        pos = comma + 1;
    }
    return false;
}

bool RepResolver::NeedsDataFolder(std::string_view name, bool hasArguments) {
    // These names read a data folder whether or not they have arguments.
    if (Is(name, {"@TAX", "@WRKD", "@WRKH", "@RATE", "@CALL", "@SUBST", "@DATA", "@ANSELRESULT", "@USERID",
                  "@USERGROUP", "@SRD", "@OD", "@OC", "@OA", "@AOD", "@AOC", "@CKDS", "@CKDR"}))
        return true;
    // The analytic and ledger letters count only as calls; bare, "S" or "D" can be a constant or a
    // variable.
    if (hasArguments && (name.starts_with("@AF_") || Is(name, {"S", "SD", "SC", "D", "C", "A"}))) return true;
    // A currency code counts only as a bare name, where Bare reads its rate.
    return !hasArguments && IsCurrencyName(name);
}

std::vector<std::string> RepResolver::SplitArguments(std::string_view arguments, char separator) {
    std::vector<std::string> out;
    // The literal "0" means no arguments; an empty string instead gives one empty argument.
    if (arguments == "0") return out;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    // Runs one step past the end with the separator as a sentinel, so the last argument is flushed
    // too. "a,(b,c),\"d,e\"" splits into a, (b,c) and "d,e", with the quotes kept.
    for (std::size_t i = 0; i <= arguments.size(); ++i) {
        const char c = i < arguments.size() ? arguments[i] : separator;
        if (i < arguments.size()) {
            if (c == '"') quoted = !quoted;
            // Inside quotes neither separators nor parentheses count; a ')' with no open '(' is
            // ignored.
            if (quoted) continue;
            if (c == '(') ++depth;
            if (c == ')' && depth > 0) --depth;
        }
        if ((c == separator && depth == 0 && !quoted) || i == arguments.size()) {
            out.push_back(TrimBoth(arguments.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

double RepResolver::Number(const std::string& text) {
    // Blank text is 0 without calling the evaluator.
    if (TrimBoth(text).empty()) return 0;
    return env_.EvalNumber(text);
}

int RepResolver::Integer(const std::string& text) { return Truncated(Number(text)); }

Date RepResolver::Today() const {
    const int year = env_.Year();
    const int month = std::clamp(env_.Month(), 1, 12);
    // The month is clamped to 1..12 and the day to that month's length, so day 31 in month 2
    // becomes the last day of February.
    return Date(year, month, std::clamp(env_.Day(), 1, Date::DaysInMonth(year, month)));
}

AccountCode RepResolver::Account(const std::string& text) const {
    std::string separator = "/";
    if (ledger_ && !ledger_->Journal().separator.empty()) separator = ledger_->Journal().separator;
    return ParseCode(TrimBoth(text), separator);
}

void RepResolver::Tell(const std::string& message) {
    // Restricted runs show no messages, and without a prompt the message is dropped.
    if (env_.Restricted()) return;
    if (UserPrompt* p = env_.Prompt()) p->Message(MessageKind::Warning, message);
}

std::optional<double> RepResolver::Resolve(std::string_view nameView, std::string_view arguments) {
    const std::string name(nameView);
    // "0" and blank argument text both mean the name was used without arguments.
    const bool hasArgs = TrimBoth(arguments) != "0" && !TrimBoth(arguments).empty();
    const auto args = [&](char sep = ',') { return SplitArguments(arguments, sep); };
    const auto arg = [](const std::vector<std::string>& a, std::size_t i) {
        return i < a.size() ? a[i] : std::string();
    };

    if (name == "@TAX") {
        const double amount = Number(std::string(arguments));
        const Options* o = ledger_ ? ledger_->Settings() : nullptr;
        return o ? o->IncomeTax(amount) : 0.0;
    }
    if (name == "@ROUND") {
        const std::string text(arguments);
        // The last comma separates the digits: "x*2,3" rounds x*2 to 3 decimals; with no comma, or
        // digits that are not an integer, the format's decimals apply.
        const std::size_t comma = text.rfind(',');
        int digits = env_.Format().decimals;
        std::string expr = text;
        if (comma != std::string::npos) {
            expr = text.substr(0, comma);
            digits = PlainInteger(text.substr(comma + 1)).value_or(digits);
        }
        return RoundToStep(Number(expr), StepOfDigits(digits));
    }
    if (Is(name, {"@WRKD", "@WRKH"})) {
        // A month of 0, which is also what blank or unreadable text gives, means the run's month.
        int month = Integer(std::string(arguments));
        if (month == 0) month = env_.Month();
        const RepCalendar& cal = env_.WorkCalendar();
        return static_cast<double>(name == "@WRKD" ? cal.WorkingDays(month) : cal.WorkingHours(month));
    }
    if (Is(name, {"@MIN", "@MAX"})) {
        const auto a = args();
        // A missing second value counts as 0.
        const double x = Number(arg(a, 0)), y = Number(arg(a, 1));
        return name == "@MIN" ? std::min(x, y) : std::max(x, y);
    }
    if (name == "@M") return static_cast<double>(env_.Month());
    // Months 1–3 give quarter 1 and months 10–12 give quarter 4.
    if (name == "@Q") return static_cast<double>((env_.Month() - 1) / 3 + 1);
    if (name == "@YEAR2") return static_cast<double>(env_.Year() % 100);
    if (name == "@YEAR") return static_cast<double>(env_.Year());
    if (name == "@NUMP") return static_cast<double>(env_.LoopCounter());
    if (name == "@IF") {
        // @IF splits at ';' so that its condition and branches may hold commas; a missing branch
        // gives 0.
        const auto a = args(';');
        return env_.EvalCondition(arg(a, 0)) ? Number(arg(a, 1)) : Number(arg(a, 2));
    }
    if (name == "@RATE") return Rate(args());
    if (name == "@DATA") {
        // Nothing from the owner gives 0, as does text the number format cannot read.
        const auto text = env_.OnText(arguments);
        if (!text) return 0.0;
        return ParseNumber(*text, env_.Format().Numbers()).value_or(0.0);
    }
    if (Is(name, {"@DATE", "@MONTHOF", "@YEAROF", "@YEAROF2", "@DAYOF", "@DATEADDM", "@DATEADD", "@DAYSFROM",
                  "@MONTHSFROM", "@YEARSFROM"}))
        return DateNumber(name, args());
    if (name == "@ANSELRESULT")
        return ParseNumber(env_.AnSelResult(), env_.Format().Numbers()).value_or(0.0);
    if (name == "@CALL") {
        // The arguments are split before the restricted check; a restricted run never calls the
        // plug-in and gives 0.
        const auto a = args();
        if (env_.Restricted()) return 0.0;
        // Library and function names are unquoted, and only the third argument is evaluated, as
        // text.
        const RepCallResult r = call_.Call(Unquoted(arg(a, 0)), Unquoted(arg(a, 1)), env_.EvalText(arg(a, 2)));
        // A failed call shows its message and still returns the call's value.
        if (!r.ok) Tell(r.message);
        return r.value;
    }
    if (name == "@INT") return std::trunc(Number(std::string(arguments)));
    if (name == "@CENT") {
        const double v = Number(std::string(arguments));
        // The fraction keeps the sign: -2.75 gives -0.75.
        return v - std::trunc(v);
    }
    if (name == "@USERID") return static_cast<double>(env_.User().number);
    if (name == "@USERGROUP") return static_cast<double>(env_.User().group);
    if (name == "@SUBST") {
        // The text evaluator computes @SUBST with the same arguments, and its result is read as a
        // number.
        const std::string text = env_.EvalText("@SUBST(" + TrimBoth(arguments) + ")");
        return ParseNumber(TrimBoth(text), env_.Format().Numbers()).value_or(0.0);
    }
    if (name == "@CLEAR") {
        env_.ClearVar(TrimBoth(arguments));
        return 0.0;
    }
    if (name == "@D") return static_cast<double>(env_.Day());
    // Turnovers gives nothing for names that are not its own, so the chain goes on.
    if (const auto v = Turnovers(name, args())) return v;
    if (Is(name, {"ABS", "@ABS"})) return std::fabs(Number(std::string(arguments)));
    // The name must be longer than "@AF_"; what follows it is the analytic kind.
    if (hasArgs && name.size() > 4 && name.starts_with("@AF_")) return Analytic(name.substr(4), args());
    // Without a chart these letters fall through to the owner's OnValue below.
    if (hasArgs && ledger_ && ledger_->HasChart() && Is(name, {"S", "SD", "SC", "D", "C", "A"}))
        return Ledger(name, args());
    if (hasArgs && Is(name, {"@CKDS", "@CKDR", "@CKDM"})) {
        // The text evaluator computes the check; the number read from its result is truncated, and
        // unreadable text gives 0.
        const std::string text = TrimBoth(env_.EvalText(name + "(" + std::string(arguments) + ")"));
        const auto v = ParseNumber(text, env_.Format().Numbers());
        return v ? std::trunc(*v) : 0.0;
    }
    if (hasArgs) return env_.OnValue(name, arguments).value_or(0.0);
    return Bare(name);
}

double RepResolver::DateNumber(std::string_view name, const std::vector<std::string>& a) {
    // Only the first argument is the date, evaluated as text; the day, month and year helpers read
    // fixed character positions of it.
    const std::string text = a.empty() ? std::string() : TrimBoth(env_.EvalText(a[0]));
    if (name == "@MONTHOF") return DigitsAt(text, 4, 2);
    if (name == "@YEAROF") return DigitsAt(text, 7, 4);
    if (name == "@YEAROF2") return DigitsAt(text, 9, 2);
    if (name == "@DAYOF") return DigitsAt(text, 1, 2);
    if (name == "@DAYSFROM") {
        // @DAYSFROM counts days back from Today, and reads its date with ReadDaysFromDate rather
        // than ReadRepDate.
        const auto d = ReadDaysFromDate(text);
        return d ? static_cast<double>(Today().ToDayNumber() - d->ToDayNumber()) : 0.0;
    }
    const auto date = ReadRepDate(text);
    // An unreadable date gives 0 for every name below.
    if (!date) return 0;
    if (name == "@DATE") return static_cast<double>(date->ToDayNumber());
    if (name == "@MONTHSFROM" || name == "@YEARSFROM") {
        const int months = MonthsFrom(*date, env_.Year(), env_.Month());
        // Years are whole months divided by 12, truncated: 30 months give 2.
        return name == "@MONTHSFROM" ? months : months / 12;
    }
    const double n = a.size() > 1 ? Number(a[1]) : 0;
    // @DATEADDM rounds its count with RoundCount, while @DATEADD passes the count on as it is.
    const Date result = name == "@DATEADDM" ? DateAddMonths(*date, RoundCount(n)) : DateAddDays(*date, n);
    return static_cast<double>(result.ToDayNumber());
}

double RepResolver::Rate(const std::vector<std::string>& a) {
    if (!ledger_ || !ledger_->Registry()) return 0;
    std::string directory = a.empty() ? std::string() : TrimBoth(a[0]);
    std::string currency = a.size() > 1 ? UpperUtf8(TrimBoth(a[1])) : std::string();
    // When either the directory or the currency is empty, both fall back to "Q" and "USD".
    if (directory.empty() || currency.empty()) {
        directory = "Q";
        currency = "USD";
    }
    // Asking opens the directory's picker on the row found; where there is
    // none to open (srwcli, a window without one) the row found is read.
    TANS& ans = *ledger_->Registry();
    // Asking needs a third argument starting with '+', an unrestricted run and a picker; only the
    // first character of the directory is passed on.
    bool ask = a.size() > 2 && TrimBoth(a[2]).starts_with("+") && !env_.Restricted() && ans.Picker();
    return CurrencyRate(ans, directory[0], currency, env_.Day(), env_.Month(), ask);
}

std::optional<double> RepResolver::Turnovers(std::string_view name, const std::vector<std::string>& a) {
    const bool an = name == "@AOD" || name == "@AOC";
    if (!an && !Is(name, {"@OD", "@OC", "@OA", "@SRD"})) return std::nullopt;
    if (!ledger_) return 0.0;
    if (name == "@SRD") {
        const AccountCode account = Account(a.empty() ? std::string() : a[0]);
        // A day of 0 or less means the run's day; a month outside 1..12 means the run's month.
        int day = a.size() > 1 ? Integer(a[1]) : 0;
        int month = a.size() > 2 ? Integer(a[2]) : 0;
        if (day <= 0) day = env_.Day();
        if (month <= 0 || month > 12) month = env_.Month();
        // The closing balance of the month before plus the movement of this month before the day;
        // for month 1 that is Rests(0).
        const ShRests before = ledger_->Rests(month - 1, account);
        return before.closeDebit - before.closeCredit + ledger_->BeforeDay(account, day, month);
    }
    // The period arguments follow the accounts (and the object of @AOD).
    const std::size_t at = name == "@OA" ? 2 : an ? 3 : 1;
    const auto number = [&](std::size_t i) { return i < a.size() ? Integer(a[i]) : 0; };
    int first = number(at), last = number(at + 1), month = number(at + 2), year = number(at + 3);
    if (first == 0) first = env_.Day();
    if (last == 0) last = env_.Day();
    if (month == 0) month = env_.Month();
    if (year == 0) year = env_.Year();
    // "*" matches any account on the other side of the entry.
    const AccountCode any = ParseCode("*");
    const AccountCode one = Account(a.empty() ? std::string() : a[0]);
    if (name == "@OD") return ledger_->Turnover(one, any, first, last, month, year);
    if (name == "@OC") return ledger_->Turnover(any, one, first, last, month, year);
    if (name == "@OA") return ledger_->Turnover(one, Account(a.size() > 1 ? a[1] : std::string()), first, last, month, year);
    const std::string directory = a.size() > 1 ? env_.EvalText(a[1]) : std::string();
    // The directory is the first byte of the evaluated text, or a space when it is empty.
    const std::uint8_t letter = directory.empty() ? ' ' : static_cast<std::uint8_t>(directory[0]);
    const int object = a.size() > 2 ? Integer(a[2]) : 0;
    // A "K" after the four period arguments (index 7 for @AOD and @AOC) asks for quantities.
    const bool quantity = a.size() > at + 4 && TrimBoth(a[at + 4]) == "K";
    // Objects outside 0..65535 are clamped to the 16-bit range.
    const auto obj = static_cast<std::uint16_t>(std::clamp(object, 0, 65535));
    return name == "@AOD" ? ledger_->TurnoverAn(one, any, first, last, month, year, letter, obj, quantity)
                          : ledger_->TurnoverAn(any, one, first, last, month, year, letter, obj, quantity);
}

double RepResolver::Analytic(std::string_view kind, const std::vector<std::string>& a) {
    if (!ledger_ || !ledger_->HasChart()) return 0;
    const AccountCode account = Account(a.empty() ? std::string() : a[0]);
    const ChartRecord* row = ledger_->ChartOf()->FindAccount(account);
    // An account missing from the chart gives 0 for every kind.
    if (!row) return 0;
    const int object = a.size() > 1 ? Integer(a[1]) : 0;
    int month = a.size() > 2 ? Integer(a[2]) : 0;
    // A month outside 1..12 falls back to the journal's month, not the run's.
    if (month <= 0 || month > 12) month = ledger_->Journal().month;
    // A fourth argument of "2" selects the account's second directory.
    const bool second = a.size() > 3 && TrimBoth(a[3]) == "2";
    const auto letter = static_cast<std::uint8_t>(second ? row->Directory2() : row->Directory());
    const auto obj = static_cast<std::uint16_t>(std::clamp(object, 0, 65535));
    if (kind.size() == 1 && std::string_view("DCIO").find(kind[0]) != std::string_view::npos)
        return ledger_->AnOborot(kind[0], account, month, obj, letter);
    std::string doc;
    if (a.size() > 4) {
        doc = Utf8Left(env_.EvalText(a[4]), 6);
        // The document is cut to 6 code points and padded with spaces to exactly 6, counted by
        // Utf8Length.
        doc.append(6 - std::min<std::size_t>(6, Utf8Length(doc)), ' ');
    }
    const AnRest r = ledger_->AnRestOf(month, letter, account, obj, doc);
    if (kind == "S") return r.sum;
    if (kind == "SD") return r.sum > 0 ? r.sum : 0;
    if (kind == "SC") return r.sum < 0 ? -r.sum : 0;
    if (kind == "K") return r.nn;
    if (kind == "S2") return r.sum2;
    // An average sum per unit, with the plain sum when the quantity is near zero.
    if (kind == "SUMS") return std::fabs(r.nn) < 1e-6 ? r.sum : r.sum / r.nn;
    // Any other kind gives 0.
    return 0;
}

std::optional<double> RepResolver::Ledger(std::string_view name, const std::vector<std::string>& a) {
    const bool kor = name == "A";
    // A takes two accounts, so its months start at index 2.
    const std::size_t at = kor ? 2 : 1;
    const std::string firstText = at < a.size() ? a[at] : std::string();
    const std::string lastText = at + 1 < a.size() ? a[at + 1] : std::string();
    // A missing first month means the run's month; a missing last month means the first, so
    // "D(301,3)" covers month 3 alone.
    int first = firstText.empty() ? env_.Month() : Integer(firstText);
    int last = lastText.empty() ? first : Integer(lastText);
    // Reversed months are swapped before both are clamped to 0..12: "D(301,3,1)" sums months 1 to
    // 3.
    if (last < first) std::swap(first, last);
    first = std::clamp(first, 0, 12);
    last = std::clamp(last, 0, 12);
    const AccountCode account = Account(a.empty() ? std::string() : a[0]);
    // Checked against the last month before any reads.
    ledger_->CheckMonth(last);
    if (kor) return ledger_->KorOborot(account, Account(a.size() > 1 ? a[1] : std::string()), first, last);
    if (name == "S" || name == "SD" || name == "SC") {
        // Balances are taken at the close of the last month only.
        const ShRests r = ledger_->Rests(last, account);
        return name == "S" ? r.closeDebit - r.closeCredit : name == "SD" ? r.closeDebit : r.closeCredit;
    }
    double sum = 0;
    // Month 0 is skipped when turnovers are summed.
    for (int m = std::max(first, 1); m <= last; ++m) {
        const ShRests r = ledger_->Rests(m, account);
        sum += name == "D" ? r.turnDebit : r.turnCredit;
    }
    return sum;
}

double RepResolver::Bare(std::string_view nameView) {
    const std::string name(nameView);
    // Tried in order: a user constant, a template variable, the owner's value, then a currency
    // rate.
    if (const Options* o = ledger_ ? ledger_->Settings() : nullptr) {
        std::string text = name;
        double value = 0;
        if (o->ConstantValue(text, value)) {
            // A nonzero constant is returned as it stands.
            if (value != 0) return value;
            // A constant that holds a formula: ConstantValue put it in place
            // of the name. One that refers to itself was cleared.
            if (text != "NULL" && !text.empty() && text != name) return env_.EvalNumber(text);
            return 0;
        }
    }
    // Names with "@" are looked up among template variables only while the owner has records.
    if (name.starts_with("@") && env_.HasRecords()) {
        if (const auto v = env_.GetVar(name))
            return ParseNumber(TrimBoth(*v), env_.Format().Numbers()).value_or(0.0);
    }
    // The owner sees the name with "0" as its arguments.
    if (const auto v = env_.OnValue(name, "0")) return *v;
    if (!IsCurrencyName(UpperUtf8(name)) || !ledger_ || !ledger_->Registry()) return 0;
    TANS& ans = *ledger_->Registry();
    // Only the first directory of the rates type is used; the loop returns on it.
    for (int i = 0; i < ans.DirectoryCount(); ++i) {
        const DirectoryEntry entry = ans.DirectoryAt(i);
        if (entry.Type() != kRatesDirectoryType) continue;
        bool ask = !env_.Restricted() && ans.Picker();
        return CurrencyRate(ans, entry.Code(), name, env_.Day(), env_.Month(), ask);
    }
    return 0;
}

} // namespace srw
