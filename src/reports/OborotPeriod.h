#pragma once
// The period a turnover sheet covers: months first..last of one year, the
// last being the report month. Opening rests are those at the start of
// `first`, turnovers those of first..last, closing rests those at the end
// of `last`.

#include <string>

#include "storage/common/Lang.h"

namespace srw {

class TOborot;

enum class PeriodKind {
    Month,        // the report month alone
    Quarter,      // the calendar quarter holding the month, to its last month
    Year,         // January to the report month
    FromQuarter,  // the first month of the month's quarter to the report month
};

class OborotPeriod {
public:
    OborotPeriod() = default;
    // Months outside 1-12 are clamped.
    static OborotPeriod Make(PeriodKind kind, int month);
    // first..last; first > last is taken as last..last.
    static OborotPeriod Range(int first, int last);

    int First() const { return first_; }
    int Last() const { return last_; }
    bool SingleMonth() const { return single_; }

    // "Оборотный баланс за март" / "Оборотний баланс за березень", or
    // "Оборотный баланс с января по март" for a longer period.
    std::string Caption(Lang lang) const;
    // The caption + " 2024 г." (Ukrainian " р."): the title line of the
    // printout and of the copy of the whole sheet.
    std::string Title(Lang lang, int year) const;

    // Fills a freshly made table: rests at the end of first - 1, turnovers
    // of last, then those of first..last - 1. False when file A exists and
    // cannot be read.
    bool Load(TOborot& table) const;

    // "month", "quarter", "year", "fromquarter"; false for another word.
    static bool ParseKind(const std::string& word, PeriodKind& kind);

private:
    int first_ = 1;
    int last_ = 1;
    bool single_ = true;
};

// " г." or " р.": the year word of title lines.
std::string YearWord(Lang lang);

} // namespace srw
