/*
 * Checks the reader for DOS-era configuration files. Read and Parse turn the bytes into ordered
 * key and value pairs, with several lines joined by "\n". The rights level comes from the file
 * name, not from the file body. Options::Load falls back to these files when a folder has no
 * session file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/DosConfigImport.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::TempDir;

std::string Fixture(const char* name) {
    return std::string(SRW_TEST_DATA_DIR) + "/ledger/dos/" + name;
}

TEST(DosConfigImport, FixtureSettings) {
    auto settings = DosConfigImport::Read(Fixture("sr.cfg"));
    ASSERT_TRUE(settings);
    const DosConfigImport::Settings expected = {
        {"cfgPathTran", "C:\\SALDO\\DATA\\"},
        {"cfgPathOper", "..\\OPER\\"},
        {"cfgJurOp", "1\n2"},
        {"cfgShSeprtr", "."},
        {"cfgViewPrecKol", "3"},
        {"cfgViewPrecSum", "12"},
        {"cfgSumPLang", "1"},
        {"cfgTaxes", "0 10\n1000 20"},
        {"cfgConst", "ДИРЕКТОР = Петренко\nКОД=5"},
        {"cfgRights", "0"},
    };
    EXPECT_EQ(*settings, expected);
}

TEST(DosConfigImport, RightsFollowTheFileNameAndValuesAreCut) {
    // This entry is far longer than the limit: a label in the DOS code page after the 0xFE mark,
    // then 2000 bytes, of which only 1024 survive.
    std::string bytes = "\xFE " + Utf8ToDos("Валютные счета:") + std::string(2000, 'x');
    bytes += Utf8ToDos("\xFE");  // no key after the mark: skipped
    auto settings = DosConfigImport::Parse(bytes, "C:\\OLD\\B.CFG");
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].first, "AnValShs");
    EXPECT_EQ(settings[0].second.size(), 1024u);
    // The rights pair comes after the parsed entries, and the name B.CFG gives level "1".
    EXPECT_EQ(settings[1], (std::pair<std::string, std::string>{"cfgRights", "1"}));
    // The text after this label is not kept as typed: it is stored as "0".
    EXPECT_EQ(DosConfigImport::Parse("\xFE" " " + Utf8ToDos("Сумма прописью: Russian"), "b.cfg")[0].second, "0");
}

TEST(DosConfigImport, UsedWhenThereIsNoSessionFile) {
    TempDir dir;
    std::filesystem::copy_file(Fixture("sr.cfg"), dir.file("SR.CFG"));
    dir.write("b.cfg", "\xFE " + Utf8ToDos("База проводок: B\\"));
    Options opt;
    const LoadReport report = opt.Load(dir.str());
    // Taking the settings from a DOS file also turns saving at exit on.
    EXPECT_EQ(report.source, SettingsSource::DosConfig);
    EXPECT_TRUE(opt.SaveOnExit());
    EXPECT_EQ(opt.TranFolder(), "C:\\SALDO\\DATA\\");
    EXPECT_EQ(opt.AmountDecimals(), 8);  // "12" clamped
    EXPECT_EQ(opt.Get("cfgViewPrecSum"), "8");
    EXPECT_EQ(opt.Lines("cfgJurOp"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(opt.Lines("cfgConst"), (std::vector<std::string>{"ДИРЕКТОР = Петренко", "КОД=5"}));
    // The lookup ignores case and trims the spaces around "=", so "директор" finds "ДИРЕКТОР =
    // Петренко" and answers "Петренко".
    EXPECT_EQ(opt.ConstantText("директор"), "Петренко");
    EXPECT_EQ(opt.Rights(), RightsLevel::Chief);
    EXPECT_EQ(opt.AccountSeparator(), ".");

    // With SR.CFG gone, the folder is read from b.cfg, which SR.CFG outranked above. That file
    // name gives the accountant level.
    std::filesystem::remove(dir.file("SR.CFG"));
    Options fromB;
    fromB.Load(dir.str());
    EXPECT_EQ(fromB.TranFolder(), "B\\");
    EXPECT_EQ(fromB.Rights(), RightsLevel::Accountant);
}

} // namespace
} // namespace srw
