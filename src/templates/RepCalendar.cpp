/*
 * Reads a year's calendar file into twelve pairs of working days and hours. FileName builds the
 * path from the settings' folder text; Load reads at most 64 KiB of the file and hands it to
 * Parse, which fills one month per line in order. WorkingDays and WorkingHours then look a month
 * up by number.
 */
#include "templates/RepCalendar.h"

#include <charconv>
#include <fstream>

#include "ledger/Options.h"
#include "storage/common/Dates.h"

namespace srw {
namespace {

int ReadInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    int v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leading blanks are skipped and reading stops at the first non-digit, so "21 x" gives 21; no
    // digits or a value outside 0-10000 gives 0.
    if (res.ec != std::errc() || v < 0 || v > 10000) return 0;
    return v;
}

}  // namespace

std::string RepCalendar::FileName(std::string_view folderText, const std::string& currentFolder, int year) {
    std::string base(folderText);
    if (base.empty()) base = "CALEND";
    // The setting is a folder ("C:\SAL\") or a name prefix ("CAL\CALEND");
    // either way the year digits and ".TXT" follow directly.
    const std::string resolved = Options::ResolveFolder(base, currentFolder);
    return resolved + TwoDigitYear(year) + ".TXT";
}

RepCalendar RepCalendar::Parse(std::string_view text) {
    RepCalendar cal;
    int month = 0;
    std::size_t pos = 0;
    // Stops after twelve lines; an empty text still runs once, leaving January 0.
    while (pos <= text.size() && month < 12) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Load reads in binary mode, so Windows line ends keep their '\r' until here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        cal.days_[month] = ReadInt(line.substr(0, tab));
        cal.hours_[month] = tab == std::string_view::npos ? 0 : ReadInt(line.substr(tab + 1));
        ++month;
        if (end == text.size()) break;
        pos = end + 1;
    }
    return cal;
}

RepCalendar RepCalendar::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // A calendar is twelve short lines; a huge file is not one.
    constexpr std::streamsize kLimit = 64 * 1024;
    std::string buffer(kLimit, '\0');
    in.read(buffer.data(), kLimit);
    buffer.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(buffer);
}

int RepCalendar::WorkingDays(int month) const {
    return month >= 1 && month <= 12 ? days_[month - 1] : 0;
}

int RepCalendar::WorkingHours(int month) const {
    return month >= 1 && month <= 12 ? hours_[month - 1] : 0;
}

} // namespace srw
