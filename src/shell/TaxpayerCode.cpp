/*
 * Splits a taxpayer code into the birth date, from its first five characters through the
 * day-number conversion, and the sex, from the parity of its ninth character.
 */
#include "shell/TaxpayerCode.h"

#include "storage/common/Dates.h"

namespace srw {

TaxpayerCodeInfo DecodeTaxpayerCode(std::string_view code) {
    TaxpayerCodeInfo info;
    info.birth = DayNumberToDate(code.substr(0, 5));
    if (code.size() < 9) info.sex = "?";
    else info.sex = (static_cast<unsigned char>(code[8]) % 2 == 1) ? "M" : "Ж";
    return info;
}

std::string TaxpayerCodeDays(const Date& birth) { return DateToDayNumber(birth); }

} // namespace srw
