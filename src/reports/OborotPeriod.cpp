/*
 * Builds the months of a turnover sheet from a period kind and the report month, and turns them
 * into captions, titles and the loading of a table. Make clamps the month to 1-12 and sends every
 * kind but Month through Range, so only Month yields a single-month period with the "за" caption.
 */
#include "reports/OborotPeriod.h"

#include <algorithm>

#include "balances/TOborot.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

int Clamp(int month) { return std::clamp(month, 1, 12); }
// First month of the month's quarter: month 5 gives 4 / 3 * 3 + 1 = 4, and month 12 gives 10.
int QuarterStart(int month) { return (month - 1) / 3 * 3 + 1; }

} // namespace

OborotPeriod OborotPeriod::Make(PeriodKind kind, int month) {
    month = Clamp(month);
    switch (kind) {
    case PeriodKind::Month: break;
    // Month 5 gives 4..6, which ends after the report month.
    case PeriodKind::Quarter: return Range(QuarterStart(month), QuarterStart(month) + 2);
    case PeriodKind::Year: return Range(1, month);
    case PeriodKind::FromQuarter: return Range(QuarterStart(month), month);
    }
    OborotPeriod p;
    p.first_ = p.last_ = month;
    p.single_ = true;
    return p;
}

OborotPeriod OborotPeriod::Range(int first, int last) {
    OborotPeriod p;
    p.last_ = Clamp(last);
    // Range(7, 3) gives 3..3.
    p.first_ = std::min(Clamp(first), p.last_);
    // A period asked for as a range keeps its "from ... to" caption even when
    // it is one month long (the first month of a quarter "from its start").
    p.single_ = false;
    return p;
}

std::string OborotPeriod::Caption(Lang lang) const {
    if (single_) return std::string(Pick(lang, "Оборотний баланс за ", "Оборотный баланс за ")) + MonthName(last_, lang, false);
    return std::string(Pick(lang, "Оборотний баланс з ", "Оборотный баланс с ")) + MonthName(first_, lang, true) +
           " по " + MonthName(last_, lang, false);
}

std::string OborotPeriod::Title(Lang lang, int year) const {
    return Caption(lang) + " " + std::to_string(year) + YearWord(lang);
}

bool OborotPeriod::Load(TOborot& table) const {
    // January reads the rests of month 0. Each call is made before ok is tested, so a failed step
    // never skips the later ones.
    bool ok = table.LoadRests(first_ - 1);
    ok = table.LoadMonth(last_) && ok;
    for (int k = first_; k < last_; ++k) ok = table.AddTurnovers(k) && ok;
    return ok;
}

bool OborotPeriod::ParseKind(const std::string& word, PeriodKind& kind) {
    if (word == "month") kind = PeriodKind::Month;
    else if (word == "quarter") kind = PeriodKind::Quarter;
    else if (word == "year") kind = PeriodKind::Year;
    else if (word == "fromquarter") kind = PeriodKind::FromQuarter;
    else return false;
    return true;
}

std::string YearWord(Lang lang) { return std::string(Pick(lang, " р.", " г.")); }

} // namespace srw
