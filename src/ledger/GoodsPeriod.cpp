/*
 * Reads and writes the closing date of the goods period, held as an 8-byte double in the header of
 * the year's file B. Read and Write both find the file through FilePath and convert the value
 * through ToSerial and FromSerial. The bytes are put together in little-endian order by shifting,
 * so the host's byte order does not matter.
 */
#include "ledger/GoodsPeriod.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ledger/SessionFile.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {
// The first of the eight date bytes, counted from the start of the file.
constexpr std::streamoff kOffset = 16;
}

std::string GoodsPeriod::FilePath(const std::string& folder, int year) {
    const std::string name = "mB" + YearSuffix(year) + ".dbf";
    // A file found under any case of the name is used as it is; otherwise the lower-case name is
    // used in the folder, or in "." when `folder` is empty.
    if (auto found = SessionFile::FindFile(folder, name)) return *found;
    return (std::filesystem::path(folder.empty() ? "." : folder) / ("mb" + YearSuffix(year) + ".dbf")).string();
}

// Date::ToDayNumber counts 1 January 1900 as 1; the Windows date counts it
// as 2 (day 0 being 30 December 1899).
double GoodsPeriod::ToSerial(const Date& date) { return static_cast<double>(date.ToDayNumber() + 1); }

Date GoodsPeriod::FromSerial(double serial) {
    // A value that is not finite or whose magnitude exceeds 3e6 gives the default Date.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return Date();
    // The time of day is dropped by floor: 45000.75 becomes 45000, which is day number 44999.
    return Date::FromDayNumber(static_cast<long>(std::floor(serial)) - 1);
}

std::optional<Date> GoodsPeriod::Read(const std::string& folder, int year) {
    std::ifstream in(FilePath(folder, year), std::ios::binary);
    if (!in) return std::nullopt;
    unsigned char b[8];
    in.seekg(kOffset);
    // A file shorter than 24 bytes fails here and gives nullopt.
    if (!in.read(reinterpret_cast<char*>(b), 8)) return std::nullopt;
    std::uint64_t bits = 0;
    // b[7] ends up in the highest byte, which reads the little-endian double on any host.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
    return FromSerial(std::bit_cast<double>(bits));
}

Date GoodsPeriod::ReadOrYesterday(const std::string& folder, int year, const Date& today) {
    if (auto d = Read(folder, year)) return *d;
    return today.AddDays(-1);
}

Result GoodsPeriod::Write(const std::string& folder, int year, const Date& date, Lang lang) {
    const std::string path = FilePath(folder, year);
    const std::string fail = std::string(Pick(lang, "Не вдалося записати дату періоду у файл ",
                                              "Не удалось записать дату периода в файл ")) + path;
    std::error_code ec;
    // Refuses a missing file or one too short to hold the date, so Write never creates or extends
    // a file.
    if (!std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) < kOffset + 8)
        return Result::Fail(fail);
    // Opening with in|out keeps the existing contents; out alone would truncate the file.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return Result::Fail(fail);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(ToSerial(date));
    char b[8];
    for (int i = 0; i < 8; ++i, bits >>= 8) b[i] = static_cast<char>(bits & 0xFF);
    f.seekp(kOffset);
    f.write(b, 8);
    f.flush();
    // The stream's state after flush also reflects a failed seekp or write.
    if (!f) return Result::Fail(fail);
    return Result::Ok();
}

} // namespace srw
