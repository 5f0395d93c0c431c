#pragma once
// The closing date of the goods period ("закрыть период").
//
// It is kept in the header of the year's General Ledger file B
// ("mB" + year digits + ".dbf" in the transactions folder), at bytes 16-23,
// a part of the dBASE III header that the format leaves reserved: an 8-byte
// little-endian IEEE double counting days from 30 December 1899 (the
// Windows date of the older program). Setting it rewrites only those eight
// bytes of the existing file; it never creates the file.

#include <optional>
#include <string>

#include "storage/common/Date.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class GoodsPeriod {
public:
    // The path of file B of the year in `folder` (a resolved path), found
    // ignoring case; the lower-case name when it does not exist.
    static std::string FilePath(const std::string& folder, int year);

    // The stored date; nullopt when the file is missing or too short.
    static std::optional<Date> Read(const std::string& folder, int year);
    // The stored date, or the day before `today` when there is none.
    static Date ReadOrYesterday(const std::string& folder, int year, const Date& today);
    static Result Write(const std::string& folder, int year, const Date& date, Lang lang);

    // Between the Windows date number and Date.
    static double ToSerial(const Date& date);
    static Date FromSerial(double serial);
};

} // namespace srw
