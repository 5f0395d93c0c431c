/*
 * Checks the goods period date, which lives in the header of the year's MB file (MB24.DBF for
 * 2024). Write only updates that file and never creates it.
 */
#include <gtest/gtest.h>

#include "ledger/GoodsPeriod.h"
#include "ledger/LedgerTestDir.h"

namespace srw {
namespace {

using test::TempDir;

TEST(GoodsPeriod, StoredInTheHeaderOfFileB) {
    TempDir dir;
    EXPECT_EQ(GoodsPeriod::Read(dir.str(), 2024), std::nullopt);
    // Without the file, the fallback is the day before the given date: 1 March 2024 gives 29
    // February, because 2024 is a leap year.
    EXPECT_EQ(GoodsPeriod::ReadOrYesterday(dir.str(), 2024, Date(2024, 3, 1)), Date(2024, 2, 29));
    EXPECT_FALSE(GoodsPeriod::Write(dir.str(), 2024, Date(2024, 5, 31), Lang::Russian).ok());  // never creates it

    std::string header(64, '\x20');
    header[0] = '\x03';
    dir.write("MB24.DBF", header);
    ASSERT_TRUE(GoodsPeriod::Write(dir.str(), 2024, Date(2024, 5, 31), Lang::Russian).ok());
    EXPECT_EQ(GoodsPeriod::Read(dir.str(), 2024), Date(2024, 5, 31));
    const std::string bytes = dir.read("MB24.DBF");
    ASSERT_EQ(bytes.size(), 64u);
    // Write changes only bytes 16 to 23, and the size and the rest of the header stay as they
    // were.
    EXPECT_EQ(bytes.substr(0, 16), header.substr(0, 16));
    EXPECT_EQ(bytes.substr(24), header.substr(24));
    // 31 May 2024 is day 45443 of the Windows calendar.
    EXPECT_DOUBLE_EQ(GoodsPeriod::ToSerial(Date(2024, 5, 31)), 45443.0);
    // Serial 2.0 is 1 January 1900, so day 0 is 30 December 1899.
    EXPECT_EQ(GoodsPeriod::FromSerial(2.0), Date(1900, 1, 1));
}

} // namespace
} // namespace srw
