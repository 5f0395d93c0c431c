#pragma once
// Day-month-year texts as the filter and key dialogs read and show them.
//
// The reader is strict on purpose: a filter bound or a key that is not a
// real date must be recognised as such, so that the caller can fall back to
// comparing texts or tell the user, instead of getting a date patched up from
// today's (as the lenient TextToDate does for typed dates).

#include <optional>
#include <string>
#include <string_view>

#include "storage/common/Date.h"

namespace srw {

// "d-m-y" with "-", "." or "/" between the parts, surrounding blanks
// ignored; two-digit years by ExpandTwoDigitYear. nullopt unless the three
// parts are numbers that make a real date.
std::optional<Date> ReadDayMonthYear(std::string_view text);

// "dd.mm.yyyy".
std::string FormatDayMonthYear(const Date& date);

} // namespace srw
