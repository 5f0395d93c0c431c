#pragma once
// Currency rates from a rates directory (type 2).
//
// A rates directory holds one record per currency and date. Its description
// names the columns: the first is the currency code, the third the date
// from which the rate holds; the rate itself is the second field of the
// record. The rate of a day is that of the row of the currency with the
// latest date not after the day. The walk does not depend on the order of
// the rows, so a table sorted otherwise than by date, or not at all, still
// gives the right rate; of two rows with the same date the later one in the
// grid order wins.
//
// The last rate read is remembered in TANS::RateCache() with its year,
// month, day, directory and currency; a cached rate of another year is
// never handed out. The cache is cleared when a record of a rates directory
// is written (TANS::SetObjectField, and the directory window through
// TANS::ClearRateCache).

#include <string_view>

namespace srw {

class TANS;

// The rate of `currency` (program text, compared without regard to case)
// in rates directory `code` on `day`.`month` of the working year. A day the
// month lacks is taken as its last day.
//
// `ask` in: open the picker on the row found instead of reading it; out: set
// when no row of that currency holds on the day (the picker then opens on
// the first row). Without a picker, or when the user cancels, the rate is 0.
// A directory of another type shows a message and gives 0.
double CurrencyRate(TANS& ans, char code, std::string_view currency, int day, int month, bool& ask);

} // namespace srw
