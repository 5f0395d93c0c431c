// The year the windows program opens in: the clock's year when it has a
// chart, else the latest year that has one, found from file names and
// table headers alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "shell/StartYear.h"
#include "storage/Tdbf.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

// Gives each instance its own empty temporary directory, named from two random numbers so cases do
// not see each other's tables, and removes it with everything in it on destruction; the error_code
// overload keeps a failed removal from throwing in the destructor.
class Folder {
public:
    Folder() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("srw_startyear_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A table with `records` records of one character field.
    void Table(const std::string& name, int records) const {
        // The table has a single three-character field "SH", and each record is the same three
        // bytes; with records 0 only the header is written, which the "empty chart file" case
        // relies on.
        Tdbf t;
        t.AddField("SH", 'C', 0, 3);
        t.SetFileName((path_ / name).string());
        // ASSERT_TRUE in a void helper returns from the helper only, so the test goes on and then
        // fails on the expected year.
        ASSERT_TRUE(t.CreateFile());
        const char data[3] = {'1', '0', ' '};
        for (int i = 0; i < records; ++i) ASSERT_TRUE(t.AppendData(data));
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The expected result of ChooseStartYear for one set of table files, with the clock fixed at March
// 2026.
struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> tables;  // name, records
    int year;
    int month;
    StartYear::Reason reason;
};

TEST(StartYear, ChoosesTheClockYearOrTheLatestYearWithAChart) {
    using R = StartYear::Reason;
    // In the second case there is no 26 chart, so the upper-case 25 chart wins; bk_12_25 has no
    // records and bk_11_25 has four, giving month 11. Without any journal the month is 12, and
    // with no chart the clock's year and month 3 are kept.
    const Case cases[] = {
        {"the clock's year has a chart", {{"shetw26.dbf", 2}, {"shetw25.dbf", 2}}, 2026, 3, R::WorkingYear},
        {"the latest year before it, at its last journal month",
         {{"shetw24.dbf", 1}, {"SHETW25.DBF", 3}, {"bk_11_25.dbf", 4}, {"bk_12_25.dbf", 0}}, 2025, 11,
         R::LatestWithChart},
        {"an empty chart file is no chart", {{"shetw26.dbf", 0}, {"shetw25.dbf", 1}}, 2025, 12, R::LatestWithChart},
        {"the DOS chart counts", {{"shet23.dbf", 1}}, 2023, 12, R::LatestWithChart},
        {"99 is 1999", {{"shetw99.dbf", 1}}, 1999, 12, R::LatestWithChart},
        {"a chart made for next year", {{"shetw27.dbf", 1}}, 2027, 12, R::LatestWithChart},
        {"no chart at all", {{"bk_01_26.dbf", 5}, {"shetwxx.dbf", 1}}, 2026, 3, R::NoChart},
    };
    // A new Folder for each case keeps tables from earlier cases out, and SCOPED_TRACE names the
    // failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        for (const auto& [name, records] : c.tables) folder.Table(name, records);
        // The clock is passed in as 2026 and 3 instead of being read, so every case is repeatable.
        const StartYear start = ChooseStartYear(folder.path(), 2026, 3);
        EXPECT_EQ(start.year, c.year);
        EXPECT_EQ(start.month, c.month);
        EXPECT_EQ(start.reason, c.reason);
    }
}

TEST(StartYear, LooksWithoutWriting) {
    Folder folder;
    folder.Table("shetw25.dbf", 1);
    // The write time is taken before the call, so any rewrite of the table by ChooseStartYear
    // would change it.
    const auto before = fs::last_write_time(folder.path() / "shetw25.dbf");
    ChooseStartYear(folder.path(), 2026, 1);
    // Exactly one entry must remain, so the call created no other file in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::last_write_time(folder.path() / "shetw25.dbf"), before);
}

TEST(StartYear, TheStatusLineSaysWhatWasOpened) {
    const StartYear fallback{2025, 12, StartYear::Reason::LatestWithChart};
    EXPECT_EQ(StartYearText(fallback, 2026, Lang::Ukrainian),
              "На 2026 рік плану рахунків немає: відкрито 2025 рік, останній з планом рахунків");
    EXPECT_EQ(StartYearText(fallback, 2026, Lang::Russian),
              "На 2026 год плана счетов нет: открыт 2025 год, последний с планом счетов");
    // Opening the clock's own year gives an empty status text; only a fallback or a missing chart
    // is reported.
    EXPECT_EQ(StartYearText({2026, 1, StartYear::Reason::WorkingYear}, 2026, Lang::Russian), "");
    EXPECT_NE(StartYearText({2026, 1, StartYear::Reason::NoChart}, 2026, Lang::Russian), "");
}

} // namespace
} // namespace srw
