#pragma once
// The individual taxpayer code: its first five digits are the day number of
// the birth date (1 January 1900 = 1) and its ninth digit tells the sex (odd
// for men, even for women).

#include <string>
#include <string_view>

#include "storage/common/Date.h"

namespace srw {

struct TaxpayerCodeInfo {
    Date birth;       // the zero date when the first five characters are no day number
    std::string sex;  // "M", "Ж", or "?" for a code shorter than nine characters
};

TaxpayerCodeInfo DecodeTaxpayerCode(std::string_view code);
// The five digits a code born on `birth` begins with.
std::string TaxpayerCodeDays(const Date& birth);

} // namespace srw
