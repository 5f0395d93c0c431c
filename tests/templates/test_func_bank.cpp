// The bank directory: interpolation search over BANKS.DBF and the NBU
// control digit of accounts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/UserPrompt.h"
#include "templates/BankTable.h"

namespace srw {
namespace {

// Builds a BANKS.DBF of MFO, name and town fields in a per-test temporary folder and checks that
// BankTable finds each bank by its code in a bounded number of record reads, rejects absent or
// malformed codes and a missing file, and checks accounts against the control digit. Each test's
// folder is removed in TearDown; Make always writes the same path, so a test that calls it twice
// deletes the first file in between.
class Banks : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter joins the process id in the folder name, so tests of one process never share
        // a folder.
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("srw_banks_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Make(const std::vector<long>& codes) {
        const std::string path = (dir_ / "BANKS.DBF").string();
        Tdbf t;
        t.SetFileName(path);
        t.AddField("MFO", 'C', 0, 6);
        t.AddField("NAME", 'C', 0, 38);
        t.AddField("TOWN", 'C', 0, 20);
        EXPECT_TRUE(t.CreateFile());
        for (long code : codes) {
            t.ClearBuffer();
            t.SetRaw("MFO", std::to_string(code));
            // Names are padded with spaces that the expected names lack, so Find must return the
            // name without them.
            t.SetRaw("NAME", Utf8ToDos("Банк " + std::to_string(code)) + std::string(10, ' '));
            t.SetRaw("TOWN", Utf8ToDos(code % 2 ? "Київ" : "Львів"));
            EXPECT_TRUE(t.Append());
        }
        t.Close();
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(Banks, FindsEveryBankInAFewReads) {
    std::vector<long> codes;
    // Codes step by 41 from 300005 up to 399963, 2439 banks, so a code between two of them, such
    // as 300006, is absent.
    for (long c = 300005; c < 399990; c += 41) codes.push_back(c);   // ~2400 banks
    const BankTable table(Make(codes));
    int worst = 0;
    for (std::size_t i = 0; i < codes.size(); i += 7) {
        const BankInfo info = table.Find(std::to_string(codes[i]), "");
        ASSERT_TRUE(info.found) << codes[i];
        EXPECT_EQ(info.name, "Банк " + std::to_string(codes[i]));
        EXPECT_EQ(info.town, codes[i] % 2 ? "Київ" : "Львів");
        // RecordsRead is taken after each Find, and the largest count over every seventh bank is
        // held to 20.
        worst = std::max(worst, table.RecordsRead());
    }
    EXPECT_LE(worst, 20) << "interpolation should land near the bank";
    // Absent codes cover a gap between banks, codes below the first and above the last, and texts
    // that are not numbers or are empty.
    for (const char* absent : {"300006", "399999", "300000", "299999", "abc", "", "400000"}) {
        SCOPED_TRACE(absent);
        const BankInfo info = table.Find(absent, "");
        EXPECT_FALSE(info.found);
        EXPECT_TRUE(info.name.empty());
    }
    EXPECT_FALSE(BankTable((dir_ / "NONE.DBF").string()).Find("300005", "").found);
}

TEST_F(Banks, UnevenCodesAndTinyTables) {
    // Most banks crowded at the start, a few far away: probes overshoot.
    std::vector<long> codes;
    for (long c = 300001; c < 300400; ++c) codes.push_back(c);
    codes.push_back(350000);
    codes.push_back(399001);
    const BankTable crowded(Make(codes));
    for (long c : {300001L, 300200L, 300399L, 350000L, 399001L}) EXPECT_TRUE(crowded.Find(std::to_string(c), "").found) << c;
    EXPECT_FALSE(crowded.Find("300400", "").found);
    EXPECT_FALSE(crowded.Find("399000", "").found);

    std::filesystem::remove(dir_ / "BANKS.DBF");
    const BankTable one(Make({320649}));
    // Spaces around the code are ignored, and a one-record table still answers.
    EXPECT_TRUE(one.Find(" 320649 ", "").found);
    EXPECT_FALSE(one.Find("320648", "").found);
}

struct ControlCase {
    const char* mfo;
    const char* account;
    bool ok;
};

TEST(FuncBankControl, NbuControlDigit) {
    // Each failing account differs from the one before it only in the fifth digit that remains
    // after non-digits are dropped.
    const ControlCase cases[] = {
        {"300335", "2600x501234", true},  // non-digits are dropped
        {"300335", "2600x601234", false},
        {"351005", "2600700123", true},
        {"351005", "2600800123", false},
        {"320649", "26005234567890", true},
        {"320649", "26006234567890", false},
        {"305299", "260062345", true},
        {"305299", "260072345", false},
        {"305299", "2600", false},   // no fifth digit
        {"305299", "", false},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(std::string(c.mfo) + " " + c.account);
        EXPECT_EQ(BankTable::ControlSumOk(c.mfo, c.account), c.ok);
    }
}

TEST_F(Banks, WrongControlDigitWarnsAndStillNamesTheBank) {
    const BankTable table(Make({305299, 320649, 351005}));
    ScriptedPrompt prompt;
    // A wrong control digit still returns the bank, with controlOk false and a single warning
    // through the prompt.
    BankInfo info = table.FindAndWarn("320649", "26006234567890", &prompt);
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.name, "Банк 320649");
    EXPECT_FALSE(info.controlOk);
    EXPECT_EQ(prompt.messages(), 1);
    EXPECT_EQ(prompt.last(), "Неверна контрольная сумма банковских реквизитов!");
    info = table.FindAndWarn("320649", "26005234567890", &prompt);
    EXPECT_TRUE(info.controlOk);
    info = table.FindAndWarn("320649", "", &prompt);   // no account: no check
    EXPECT_TRUE(info.controlOk);
    // The count stays 1: neither the valid account nor the empty one adds a warning.
    EXPECT_EQ(prompt.messages(), 1);
}

}  // namespace
}  // namespace srw
