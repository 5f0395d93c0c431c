// Dates, calendar days, counters and banks of EvalText.
//
// Date texts are read by position (day 1-2, month 4-5, year 7-10) where the
// functions always did so, and by the shared date reader of the template
// functions elsewhere; two-digit years follow the program's one rule.

#include <chrono>
#include <cmath>
#include <ctime>

#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/BankTable.h"
#include "templates/EvalTextArgs.h"
#include "templates/RepDates.h"
#include "templates/SeqCounter.h"
#include "templates/TRep.h"

namespace srw {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Characters from..to, 1-based and inclusive, as far as the text reaches.
std::string Chars(std::string_view s, size_t from, size_t to) {
    if (from < 1 || from > s.size()) return {};
    // substr clamps the end, so Chars("12-05-2024", 7, 10) is "2024" and Chars("1", 1, 2) is "1".
    return std::string(s.substr(from - 1, to - from + 1));
}

std::tm LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

struct MonthStem {
    std::string_view stem;
    const char* number;
};

// The first prefix that matches wins, and matching is byte-exact, so only lower-case forms match.
// "мар" must precede "ма", or "марта" would read as month 05.
constexpr MonthStem kMonthStems[] = {
    {"січн", "01"}, {"лют", "02"},  {"берез", "03"}, {"квіт", "04"}, {"трав", "05"}, {"черв", "06"},
    {"лип", "07"},  {"серп", "08"}, {"верес", "09"}, {"жовт", "10"}, {"лист", "11"}, {"груд", "12"},
    {"янв", "01"},  {"фев", "02"},  {"мар", "03"},   {"апр", "04"},  {"ма", "05"},   {"июн", "06"},
    {"июл", "07"},  {"авг", "08"},  {"сент", "09"},  {"окт", "10"},  {"ноя", "11"},  {"дек", "12"},
};

} // namespace

const RepCalendar& TRep::WorkCalendar() const {
    // The calendar is loaded on first use and kept; later changes of folder or year do not reload
    // it.
    if (!calendar_)
        calendar_ = RepCalendar::Load(RepCalendar::FileName(ctx_.calendarFolder, ctx_.currentFolder, ctx_.year));
    return *calendar_;
}

std::optional<std::string> TRep::DateFunction(std::string_view e) {
    const std::string_view in = InsideParens(e);
    if (e == "@CURDATETIME" || e == "@CURDATE" || e == "@CURTIME") {
        // A single clock read keeps date and time consistent in "@CURDATETIME".
        const std::tm tm = LocalNow();
        const std::string date = FormatRepDate(Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), fmt_.shortDateFormat);
        const std::string time = FormatRepTime(tm.tm_hour, tm.tm_min, tm.tm_sec, fmt_.longTimeFormat);
        if (e == "@CURDATE") return date;
        if (e == "@CURTIME") return time;
        return date + " " + time;
    }
    if (StartsWith(e, "@MONTHOF")) {
        const std::string d = EvalText(in);
        // A six-character date takes characters 3-4 as the month; any other takes characters 4-5.
        return d.size() == 6 ? Chars(d, 3, 4) : Chars(d, 4, 5);
    }
    if (StartsWith(e, "@DAYOF")) return Chars(EvalText(in), 1, 2);
    // "@YEAROF2" is tested before "@YEAROF", whose prefix also matches it.
    if (StartsWith(e, "@YEAROF2")) return Chars(EvalText(in), 9, 10);
    if (StartsWith(e, "@YEAROF")) {
        const std::string d = EvalText(in);
        return d.size() == 6 ? "20" + Chars(d, 5, 6) : Chars(d, 7, 10);
    }
    if (StartsWith(e, "@DATEADDM(") || StartsWith(e, "@DATEADD(")) {
        auto a = SplitTopLevel(in, ',', 2);
        a.resize(2);
        auto date = ReadRepDate(TrimBoth(EvalText(a[0])));
        // A date that cannot be read gives empty text.
        if (!date) return std::string();
        const double n = EvalNumber(a[1]);
        // e[8] is 'M' only for "@DATEADDM(". Months are rounded to a whole count, while days are
        // passed unrounded.
        const Date result = e[8] == 'M' ? DateAddMonths(*date, RoundCount(n)) : DateAddDays(*date, n);
        return FormatRepDate(result, fmt_.shortDateFormat);
    }
    if (StartsWith(e, "@DATEOF")) {
        const std::string d = EvalText(in);
        // An unreadable month or one outside 1..12 is named as month 1.
        const int month = ReadInteger(Chars(d, 4, 5)).value_or(1);
        return Chars(d, 1, 2) + " " + MonthName(month < 1 || month > 12 ? 1 : month, ctx_.sump.wordsLang, true) + " " +
               Chars(d, 7, 10);
    }
    if (StartsWith(e, "@DATE#(")) {
        auto a = SplitTopLevel(in, ',', 3);
        a.resize(3);
        auto part = [&](const std::string& arg) {
            std::string t = TrimBoth(EvalText(arg));
            // An empty part prints as two blanks. A number keeps its integer part and is
            // zero-padded, so "5" becomes "05".
            if (t.empty()) return std::string("  ");
            t = NormalizeNumber(t, fmt_.Numbers());
            t = t.substr(0, t.find(fmt_.Numbers().decimalSeparator));
            return t.size() == 1 ? "0" + t : t;
        };
        return part(a[0]) + "-" + part(a[1]) + "-" + TrimBoth(EvalText(a[2]));
    }
    if (StartsWith(e, "@TODATE")) {
        const std::string d = TrimBoth(EvalText(in));
        // "20240512" becomes "12-05-2024".
        return Chars(d, 7, 8) + "-" + Chars(d, 5, 6) + "-" + Chars(d, 1, 4);
    }
    if (StartsWith(e, "@MAKEDATE(")) {
        auto a = SplitTopLevel(in, ',', 3);
        a.resize(3);
        std::string day = TrimBoth(EvalText(a[0]));
        std::string month = TrimBoth(EvalText(a[1]));
        const std::string year = TrimBoth(EvalText(a[2]));
        if (day.size() == 1) day = "0" + day;
        for (const MonthStem& s : kMonthStems)
            if (StartsWith(month, s.stem)) {
                month = s.number;
                break;
            }
        // A month that matches no stem is kept as given.
        return day + "-" + month + "-" + year;
    }
    return std::nullopt;
}

// "@CKDM(m)", "@CKDM(m,y)": days of a month; "@CKDS"/"@CKDR" ask the
// production calendar (empty without one).
std::string TRep::CalendarDays(std::string_view e) {
    auto a = SplitTopLevel(InsideParens(e), ',', 2);
    YearMonth ym;
    // One argument is a month number resolved against the context year; two are month and year,
    // each 0 when unreadable.
    if (a.size() == 1) {
        auto n = ParseNumber(EvalText(a[0]), fmt_.Numbers());
        ym = MonthArgument(n ? static_cast<long>(std::trunc(*n)) : 0, ctx_.year);
    } else {
        ym.month = ReadInteger(EvalText(a[0])).value_or(0);
        ym.year = ReadInteger(EvalText(a[1])).value_or(0);
    }
    const int days = CalendarMonthDays(ym.year, ym.month);
    if (StartsWith(e, "@CKDM")) return std::to_string(days);
    auto counts = ProductionDays(ym.year, ym.month);
    if (!counts) return std::string();
    // e[4] is 'S' for "@CKDS", which gives calendar days; "@CKDR" gives working days.
    return std::to_string(e[4] == 'S' ? counts->calendarDays : counts->workingDays);
}

std::string TRep::NextSequence(const std::string& key, const std::string& start) {
    // During replay the values recorded in print are returned in order. Only when they run out
    // does the counter advance again.
    if (replay_ && seqPos_ < printSeqs_.size()) return printSeqs_[seqPos_++];
    std::string value = CounterNext(key, start);
    // Values are recorded only in a print that is not itself a replay.
    if (inPrint_ && !replay_) printSeqs_.push_back(value);
    return value;
}

std::string TRep::CounterNext(const std::string& key, const std::string& start) {
    // Without a data folder, "0" is returned and no counter is touched.
    if (ctx_.dataFolder.empty()) return "0";
    std::string folder = ctx_.dataFolder;
    if (folder.back() != '/') folder += '/';
    SeqCounter counter(folder, ctx_.lang);
    SeqResult r = counter.Next(key, start);
    // An error is shown only when the counter supplied a message.
    if (!r.ok && !r.message.empty()) Prompt()->Message(MessageKind::Error, r.message);
    return r.Text();
}

std::string TRep::BankName(std::string_view inside) {
    auto a = SplitTopLevel(inside, ',', 2);
    a.resize(2);
    const std::string code = TrimBoth(EvalText(a[0]));
    const std::string account = TrimBoth(EvalText(a[1]));
    // BANKS.DBF is looked up only in the current folder, or "." when none is set.
    std::string folder = ctx_.currentFolder.empty() ? std::string(".") : ctx_.currentFolder;
    auto path = RepLoader::FindFile({folder}, "BANKS.DBF");
    if (!path) {
        // The town is cleared so it never holds an earlier lookup's town.
        bankTown_.clear();
        return std::string();
    }
    BankTable table(*path);
    BankInfo info = table.FindAndWarn(code, account, Prompt());
    bankTown_ = info.town;
    return info.name;
}

} // namespace srw
