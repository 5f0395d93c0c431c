// The text functions of EvalText, tried in the order of the table: "starts"
// entries match the beginning of the expression, "is" entries the whole.
// "Inside" is the text between the first opening parenthesis and the last
// character. Dates and calendar days are in EvalTextDates.cpp.

#include <algorithm>
#include <cmath>

#include "storage/common/Date.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"
#include "templates/EvalTextArgs.h"
#include "templates/RepDates.h"
#include "templates/RoundToStep.h"
#include "templates/TRep.h"

namespace srw {

namespace {

// True when s begins with p; substr clamps, so a p longer than s never matches.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The whole part truncated toward zero, as digits: 12.9 gives "12", -3.7 gives "-3"; a non-finite
// value or one beyond 9e15 in magnitude gives an empty text instead of reaching the long long
// cast.
std::string IntegerText(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 9e15) return {};
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

} // namespace

// The first matching entry wins, so an earlier prefix shadows any later one sharing its start;
// nullopt means no text function matched.
std::optional<std::string> TRep::TextFunction(std::string_view e) {
    const std::string_view in = InsideParens(e);
    if (StartsWith(e, "@IF(")) {
        auto parts = SplitTopLevel(in, ';', 3);
        // Padding to three parts lets a missing branch evaluate as an empty text instead of
        // indexing past the end.
        parts.resize(3);
        return EvalCondition(parts[0]) ? EvalText(parts[1]) : EvalText(parts[2]);
    }
    if (StartsWith(e, "@SUMP")) {
        const size_t close = e.find(')');
        eval_.SetNumberFormat(fmt_.Numbers());
        // Only the text up to and including the first closing parenthesis is the amount call, read
        // with the current number format set just before.
        std::string words = SumpInWords(e.substr(0, close == std::string_view::npos ? e.size() : close + 1), eval_, ctx_.sump);
        // Anything after that parenthesis is evaluated as a text of its own and appended to the
        // words.
        if (close != std::string_view::npos && close + 1 < e.size()) words += EvalText(e.substr(close + 1));
        return words;
    }
    for (std::string_view layout : {"@RECT(", "@LINE", "@VLINE", "@EAN13(", "@NOMEXEMP"})
        if (StartsWith(e, layout)) return std::string(e);
    if (StartsWith(e, "@RARE(")) return EvalText(in);
    if (auto d = DateFunction(e)) return d;
    if (StartsWith(e, "GETBDPIN(")) {
        const std::string pin = TrimBoth(EvalText(in));
        if (pin.size() >= 5 && std::all_of(pin.begin(), pin.begin() + 5, [](char c) { return c >= '0' && c <= '9'; })) {
            const long n = std::stol(pin.substr(0, 5));
            // The first five digits count days with 1 meaning 1 January 1900, so "00032" gives 1
            // February 1900; without five leading digits the trimmed text itself is returned.
            return DashDate(Date(1900, 1, 1).AddDays(n - 1));
        }
        return pin;
    }
    if (StartsWith(e, "@ROUND(")) {
        const size_t comma = e.rfind(',');
        // In "@ROUND(A,1)" the last comma is at 8, the number text is "A" and the character before
        // the closing parenthesis, "1", gives the decimals; comma >= 8 needs a non-empty number
        // part, and unreadable decimals take the format's.
        if (comma != std::string_view::npos && comma >= 8) {
            auto digits = ParseNumber(e.substr(comma + 1, e.size() - comma - 2), NumberFormat{'.', '\0', 2, 3, false});
            const int d = digits ? static_cast<int>(*digits) : fmt_.decimals;
            return RoundedText(EvalNumber(e.substr(7, comma - 7)), d, true);
        }
        return RoundedText(EvalNumber(in), fmt_.decimals, true);
    }
    if (e == "@CONT" || StartsWith(e, "@PICTURE")) return std::string(e);
    if (e == "@GETCONT") return lastRest_;
    if (e == "@M") return std::to_string(month_);
    // Months 1-3 give 1, 4-6 give 2, 12 gives 4.
    if (e == "@Q") return std::to_string((month_ - 1) / 3 + 1);
    if (StartsWith(e, "@CKDS(") || StartsWith(e, "@CKDR(") || StartsWith(e, "@CKDM(")) return CalendarDays(e);
    if (StartsWith(e, "@CLZERO(")) {
        std::string t = TrimBoth(EvalText(in));
        // The first separator found starts the fraction; its trailing zeros go, and the separator
        // too when nothing is left: "12,500" gives "12,5", "7.00" gives "7".
        const size_t sep = t.find_first_of(std::string(1, fmt_.decimalPoint) + ".,");
        if (sep != std::string::npos) {
            while (t.size() > sep + 1 && t.back() == '0') t.pop_back();
            if (t.size() == sep + 1) t.pop_back();
        }
        return t;
    }
    for (std::string_view f : {"@DAYSFROM", "@YEARSFROM", "@MONTHSFROM"})
        if (StartsWith(e, f)) return IntegerText(EvalNumber(e));
    if (StartsWith(e, "@WRKD") || StartsWith(e, "@WRKH")) {
        const int m = TrimBoth(in).empty() ? month_ : static_cast<int>(EvalNumber(in));
        const RepCalendar& cal = WorkCalendar();
        // e[4] is the letter after "@WRK": 'D' reads working days, 'H' working hours; an empty
        // argument means the current month.
        return std::to_string(e[4] == 'D' ? cal.WorkingDays(m) : cal.WorkingHours(m));
    }
    if (e == "@ANSELRESULT") return ctx_.anSelResult;
    if (StartsWith(e, "@SEQ(")) {
        // Restricted mode returns "0" without advancing the sequence; an empty key or start counts
        // as "1".
        if (Restricted()) return std::string("0");
        auto a = SplitTopLevel(in, ',', 2);
        a.resize(2);
        std::string key = TrimBoth(EvalText(a[0]));
        std::string start = TrimBoth(EvalText(a[1]));
        return NextSequence(key.empty() ? "1" : key, start.empty() ? "1" : start);
    }
    if (StartsWith(e, "@INT")) {
        auto v = ParseNumber(EvalText(in), fmt_.Numbers());
        return v ? IntegerText(*v) : std::string();
    }
    if (StartsWith(e, "@CENT")) {
        auto v = ParseNumber(EvalText(in), fmt_.Numbers());
        if (!v) return std::string();
        // The fraction times 100, rounded to the format's step, then truncated: 12.34 gives 34
        // before rounding.
        return IntegerText(RoundToStep((*v - std::trunc(*v)) * 100.0, fmt_.roundStep));
    }
    if (e == "@YEAR") return std::to_string(ctx_.year);
    if (e == "@YEAR2") return TwoDigitYear(ctx_.year);
    if (e == "@NUMP") return std::to_string(loopCounter_);
    if (StartsWith(e, "@SUBST(")) return Subst(e);
    if (StartsWith(e, "@MFOBANKNAME")) return BankName(in);
    if (StartsWith(e, "@GETSHET") || StartsWith(e, "@GETSUBSHET")) {
        const std::string code = EvalText(in);
        const size_t sep = code.find(ctx_.accountSeparator);
        // @GETSHET gives the part before the first separator, or all without one; @GETSUBSHET the
        // part after, or empty.
        if (StartsWith(e, "@GETSHET")) return sep == std::string::npos ? code : code.substr(0, sep);
        return sep == std::string::npos ? std::string() : code.substr(sep + 1);
    }
    if (StartsWith(e, "@SELECTDOC(")) {
        // The document chooser belongs to the owner's window.
        auto answer = OnText(e);
        if (!answer) return std::string();
        // Only the first line of the answer is kept, trimmed; no answer gives an empty text.
        return TrimBoth(answer->substr(0, answer->find('\n')));
    }
    if (e == "@MFOBANKTOWN") return bankTown_;
    if (StartsWith(e, "@MONTHNAME") || StartsWith(e, "@MONTHNAMS"))
        return MonthName(static_cast<int>(EvalNumber(in)), ctx_.sump.wordsLang, e[9] == 'S');
    if (StartsWith(e, "@SLICE(")) {
        auto a = SplitTopLevel(in, ';', 3);
        a.resize(3);
        const std::u32string text = Utf8ToCodepoints(EvalText(a[0]));
        const int start = ReadInteger(a[1]).value_or(1);
        const int count = ReadInteger(a[2]).value_or(0);
        // Start is 1-based in code points, not bytes; start 2 and count 3 take code points 2 to 4,
        // a longer count stops at the end, and a bad start or count gives an empty text.
        if (start < 1 || count <= 0 || static_cast<size_t>(start) > text.size()) return std::string();
        return CodepointsToUtf8(std::u32string_view(text).substr(start - 1, count));
    }
    if (StartsWith(e, "@CLEAR(")) {
        if (!Restricted()) ClearVar(in);
        return std::string();
    }
    if (StartsWith(e, "@MONEYDECODE(")) return NormalizeNumber(EvalText(in), fmt_.Numbers());
    if (StartsWith(e, "@SETVAR(")) {
        const size_t semi = in.find(';');
        if (semi == std::string_view::npos) return std::string(in);
        std::string value = EvalText(in.substr(semi + 1));
        // The value is evaluated and returned even in restricted mode; only the assignment is
        // skipped.
        if (!Restricted()) SetVar(in.substr(0, semi), value);
        return value;
    }
    if (StartsWith(e, "@SHOWMESSAGE(")) {
        std::string text = EvalText(in);
        Say(text);
        return text;
    }
    if (e == "@USER") return ctx_.user.login;
    if (e == "@USERID") return std::to_string(ctx_.user.number);
    if (e == "@USERGROUP") return std::to_string(ctx_.user.group);
    if (e == "@USERNAME") return ctx_.user.fullName;
    if (e == "@USERNOTE") return ctx_.user.note;
    if (StartsWith(e, "@SQL(") || StartsWith(e, "@SUMLIST(")) return OnText(e).value_or("SQL...");
    return std::nullopt;
}

} // namespace srw
