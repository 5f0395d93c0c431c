/*
 * Picks the year and month the program opens in by scanning the transactions folder for chart
 * files and monthly journal files. YearsWithChart turns each chart file name into a year and keeps
 * those whose table has records; ChooseStartYear keeps the clock's year when it is among them,
 * otherwise takes the latest and asks LatestJournalMonth for its month. StartYearText turns the
 * chosen reason into the status line message. Only directory entries and table headers are read.
 */
#include "shell/StartYear.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "shell/StartupFiles.h"
#include "storage/common/Dates.h"
#include "storage/Tdbf.h"

namespace srw {

namespace {

// Whether the table names at least one record; its header is all that is read.
bool HasRecords(const std::filesystem::path& file) {
    // A file that cannot be opened counts as having no records.
    Tdbf table;
    table.SetFileName(file.string());
    if (!table.OpenRead()) return false;
    return table.RecordCount() > 0;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "shetw25.dbf" / "shet25.dbf" -> 25; -1 for any other name.
int ChartSuffix(const std::string& name) {
    // Lower-cased first so "SHETW25.DBF" also matches, and "shetw" is tested before "shet" because
    // "shet" is its prefix. E.g. "shetw25.dbf" leaves "25.dbf": six characters, ".dbf" from index
    // 2, two digits, giving 25.
    const std::string n = Lower(name);
    std::string rest;
    if (n.starts_with("shetw")) rest = n.substr(5);
    else if (n.starts_with("shet")) rest = n.substr(4);
    else return -1;
    if (rest.size() != 6 || rest.substr(2) != ".dbf") return -1;
    if (!std::isdigit(static_cast<unsigned char>(rest[0])) || !std::isdigit(static_cast<unsigned char>(rest[1])))
        return -1;
    return (rest[0] - '0') * 10 + (rest[1] - '0');
}

} // namespace

std::vector<int> YearsWithChart(const std::filesystem::path& transactionsFolder, int clockYear) {
    std::vector<int> years;
    std::error_code ec;
    // An empty folder path means the current directory.
    const std::filesystem::path folder = transactionsFolder.empty() ? std::filesystem::path(".") : transactionsFolder;
    // A directory error, at the start or during the walk, ends the scan with whatever years were
    // found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int yy = ChartSuffix(it->path().filename().string());
        if (yy < 0 || !it->is_regular_file(ec)) continue;
        // A two-digit year goes to the century that lands no more than one year after the clock:
        // with the clock at 2025, 26 gives 2026 but 27 gives 1927.
        const int year = 2000 + yy <= clockYear + 1 ? 2000 + yy : 1900 + yy;
        // Both the "shetw" and the older "shet" file may exist for one year; a year already
        // accepted is not opened again, while a second file is still tried when the first had no
        // records.
        if (std::find(years.begin(), years.end(), year) != years.end()) continue;
        if (HasRecords(it->path())) years.push_back(year);
    }
    // Directory order is unspecified, so the years are sorted; ChooseStartYear relies on back()
    // being the latest.
    std::sort(years.begin(), years.end());
    return years;
}

int LatestJournalMonth(const std::filesystem::path& transactionsFolder, int year) {
    // Walks down from December so the first journal with records is the latest; month 3 builds
    // "bk_03_" followed by the year suffix.
    for (int month = 12; month >= 1; --month) {
        const std::string name = std::string("bk_") + (month < 10 ? "0" : "") + std::to_string(month) + "_" +
                                 YearSuffix(year) + ".dbf";
        const std::filesystem::path file = FindFileNoCase(transactionsFolder, name);
        if (!file.empty() && HasRecords(file)) return month;
    }
    return 0;
}

// The clock's month stays whenever the clock's year stays, both for WorkingYear and for NoChart.
StartYear ChooseStartYear(const std::filesystem::path& transactionsFolder, int clockYear, int clockMonth) {
    StartYear start{clockYear, clockMonth, StartYear::Reason::WorkingYear};
    const std::vector<int> years = YearsWithChart(transactionsFolder, clockYear);
    if (std::find(years.begin(), years.end(), clockYear) != years.end()) return start;
    if (years.empty()) {
        start.reason = StartYear::Reason::NoChart;
        return start;
    }
    start.year = years.back();
    start.reason = StartYear::Reason::LatestWithChart;
    const int month = LatestJournalMonth(transactionsFolder, start.year);
    // A year with a chart but no journal records opens at December.
    start.month = month > 0 ? month : 12;
    return start;
}

std::string StartYearText(const StartYear& start, int clockYear, Lang lang) {
    switch (start.reason) {
    case StartYear::Reason::WorkingYear: return {};
    case StartYear::Reason::LatestWithChart:
        return std::string(Pick(lang, "На ", "На ")) + std::to_string(clockYear) +
               std::string(Pick(lang, " рік плану рахунків немає: відкрито ", " год плана счетов нет: открыт ")) +
               std::to_string(start.year) +
               std::string(Pick(lang, " рік, останній з планом рахунків", " год, последний с планом счетов"));
    case StartYear::Reason::NoChart:
        return std::string(Pick(lang,
                                "Плану рахунків немає в жодному році: виберіть рік або створіть план рахунків "
                                "(настройка - план рахунків)",
                                "Плана счетов нет ни в одном году: выберите год или создайте план счетов "
                                "(настройка - план счетов)"));
    }
    // Reached only for a Reason value outside the enumerators.
    return {};
}

} // namespace srw
