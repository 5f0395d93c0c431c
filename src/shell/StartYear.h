#pragma once
// The year the windows program opens in when the command line names none.
//
// The working year starts as the clock's year. When that year has no chart
// of accounts (no chart file, or one without records), the program opens
// the latest year that has one, at the latest month of it that has a
// journal (December when none has), and says so in the status line: a new
// year on the calendar must not look like a company without accounts. When
// no year has a chart, the year stays and the person is told, and offered
// the year box.
//
// Only file names and table headers are read: nothing is created or
// written. Chart files are "shetw" + YY + ".dbf" and the older "shet" +
// YY + ".dbf"; a two-digit year means 20YY unless that is more than a year
// after the clock, then 19YY.

#include <filesystem>
#include <string>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

struct StartYear {
    enum class Reason {
        WorkingYear,      // the clock's year has a chart
        LatestWithChart,  // it has none; the latest year that has one
        NoChart           // no year has one
    };
    int year = 0;
    int month = 0;
    Reason reason = Reason::WorkingYear;
};

// Years with a chart holding at least one record, in the transactions
// folder, ascending.
std::vector<int> YearsWithChart(const std::filesystem::path& transactionsFolder, int clockYear);
// The latest month 1-12 of `year` whose journal holds a record; 0 when none.
int LatestJournalMonth(const std::filesystem::path& transactionsFolder, int year);

StartYear ChooseStartYear(const std::filesystem::path& transactionsFolder, int clockYear, int clockMonth);

// What the status line says; empty for Reason::WorkingYear.
std::string StartYearText(const StartYear& start, int clockYear, Lang lang);

} // namespace srw
