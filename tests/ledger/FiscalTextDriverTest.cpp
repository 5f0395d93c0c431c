/*
 * Checks the text-file fiscal printer driver. Start runs the configured command through a runner
 * the caller passes in. Each Sell appends a semicolon-separated line in Windows-1251 with CRLF,
 * and Finish appends a closing line with an empty name and zero amounts.
 */
#include <gtest/gtest.h>

#include "ledger/FiscalTextDriver.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::TempDir;

TEST(FiscalTextDriver, WritesSalesAndTheEndOfAReceipt) {
    TempDir dir;
    Options opt;
    opt.Set("fpFileName", "sales.txt");
    opt.Set("fpFileRun", "post.sh");
    const FiscalTextDriver drv = FiscalTextDriver::FromOptions(opt, dir.str());
    std::string ran;
    ASSERT_TRUE(drv.Start([&](const std::string& c) { ran = c; return true; }).ok());
    EXPECT_EQ(ran, "post.sh");
    // A runner that reports failure makes Start fail.
    EXPECT_FALSE(drv.Start([](const std::string&) { return false; }).ok());
    // The long name is shortened, 23.5 becomes "23.50", 1.25 becomes "1.250", and the last
    // argument lands in the seventh field.
    ASSERT_TRUE(drv.Sell("Цукор білий кристалічний", 23.5, 1.25, 2).ok());
    // 1234567.996 is rounded to two decimals, giving "1234568.00".
    ASSERT_TRUE(drv.Sell("Milk", 1234567.996, 3, 1).ok());
    ASSERT_TRUE(drv.Finish().ok());
    EXPECT_EQ(dir.read("sales.txt"), Utf8ToWin1251("1;Цукор білий кр;23.50;1.250;1;1;2;1;1;\r\n") +
                                          "1;Milk;1234568.00;3.000;1;1;1;1;1;\r\n1;;0.00;0.000;1;1;1;1;1;\r\n");

    const FiscalTextDriver broken(dir.file("no/such/folder/sales.txt"), "", Lang::Russian);
    // With no command set, the runner is never called, so a null one is accepted.
    EXPECT_TRUE(broken.Start(nullptr).ok());  // nothing to run
    // The folder does not exist, so the first write fails.
    EXPECT_FALSE(broken.Sell("x", 1, 1, 1).ok());
    EXPECT_NE(FiscalTextDriver::SetupMessage(FiscalPrinterKind::TextFile, Lang::Russian).find("fpFileName"),
              std::string::npos);
}

} // namespace
} // namespace srw
