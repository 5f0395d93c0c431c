#pragma once
// The calendar file of a year: working days and hours per month.
//
// "CALEND" + two year digits + ".TXT" in the calendar folder (the folder
// text of the settings; "CALEND" alone when it is empty, i.e. the current
// folder), e.g. CALEND03.TXT. Up to twelve lines, January first, each
// "days<TAB>hours". A missing file, a missing line or a number that does not
// read leaves that value 0; lines after the twelfth are ignored. The file is
// digits only, so its code page does not matter.

#include <array>
#include <string>
#include <string_view>

namespace srw {

class RepCalendar {
public:
    RepCalendar() = default;

    // The file of `year` in the folder the settings name (`folderText` as
    // Options::CalendarFolder gives it, resolved against `currentFolder`).
    static std::string FileName(std::string_view folderText, const std::string& currentFolder, int year);
    // Reads a file; a missing or unreadable one gives all zeros.
    static RepCalendar Load(const std::string& path);
    // The same from the file's text.
    static RepCalendar Parse(std::string_view text);

    // 0 for a month outside 1-12.
    int WorkingDays(int month) const;
    int WorkingHours(int month) const;

private:
    std::array<int, 12> days_{};
    std::array<int, 12> hours_{};
};

} // namespace srw
