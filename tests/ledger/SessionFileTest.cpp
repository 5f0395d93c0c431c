/*
 * Checks the SRW.SES session file. SessionFile::Parse turns Windows-1251 bytes into key and value
 * lines. Options::Save and Load write and read them in settings-table order with CRLF endings.
 * Memo values stay on one line with "$$" after each entry, and unknown keys survive a round trip.
 * Load reports where the settings came from and whether saving at exit is wanted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "ledger/SessionFile.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::TempDir;

// Windows-1251 bytes of UTF-8 text, for building files as other programs wrote them.
std::string Win(const std::string& utf8) { return Utf8ToWin1251(utf8); }

TEST(SessionFile, ParseSplitsAtFirstEqualsKeepsFirstDuplicateAndSkipsJunk) {
    const std::string bytes = Win("AnShB=01\r\nConstOrgName=ТОВ \"Рога=Копита\"\r\nAnShB=99\r\n"
                                  "no equals here\r\n=orphan\r\nLfOnly=x\ncfgConst=А=1$$Б=2$$\r\n");
    // Each line splits at its first "=", so later "=" signs stay in the value. The second AnShB is
    // dropped, as are the line without "=" and the one with an empty key, while a line ending in a
    // bare LF is still read.
    const auto lines = SessionFile::Parse(bytes);
    const std::vector<SessionLine> expected = {
        {"AnShB", "01"}, {"ConstOrgName", "ТОВ \"Рога=Копита\""}, {"LfOnly", "x"}, {"cfgConst", "А=1$$Б=2$$"}};
    EXPECT_EQ(lines, expected);
}

TEST(SessionFile, RoundTripKeepsBytesCodePageAndUnknownKeys) {
    TempDir dir;
    // Written in the order a session file has: the settings in table order,
    // then names the program does not know.
    Options first;
    ASSERT_TRUE(first.Set("ConstOrgName", "ТОВ «Сальдо» = Київ"));
    ASSERT_TRUE(first.Set("RLang", "0"));
    // The empty middle line is not written out.
    first.SetLines("cfgConst", {"ДИРЕКТОР=Іваненко", "", "КОД=5"});
    ASSERT_TRUE(first.Save(dir.str()).ok());

    const std::string bytes = dir.read("SRW.SES");
    EXPECT_NE(bytes.find(Win("ConstOrgName=ТОВ «Сальдо» = Київ\r\n")), std::string::npos);
    EXPECT_NE(bytes.find(Win("cfgConst=ДИРЕКТОР=Іваненко$$КОД=5$$\r\n")), std::string::npos);
    EXPECT_NE(bytes.find("RLang=0\r\nSMOp=-\r\n"), std::string::npos);
    // Rows follow table order, so this file starts with AnShB and ends with SaveOnDisk.
    EXPECT_TRUE(bytes.starts_with("AnShB=00\r\nAnShF=XX\r\n"));
    EXPECT_TRUE(bytes.ends_with("SaveOnDisk=-\r\n"));
    // There are no blank lines, and each LF has its CR.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));

    // A file with an unknown key and a duplicate; read and written back.
    dir.write("SRW.SES", bytes + Win("ЧужийКлюч=значення=2\r\nConstOrgName=другий\r\n"));
    Options second;
    const LoadReport report = second.Load(dir.str());
    EXPECT_EQ(report.source, SettingsSource::SessionFile);
    EXPECT_EQ(second.OrgName(), "ТОВ «Сальдо» = Київ");
    EXPECT_EQ(second.Lines("cfgConst"), (std::vector<std::string>{"ДИРЕКТОР=Іваненко", "КОД=5"}));
    // RLang "0" means Ukrainian.
    EXPECT_EQ(second.Language(), Lang::Ukrainian);
    ASSERT_TRUE(second.Save(dir.str()).ok());
    // The unknown key is written back after the table rows and the duplicate is dropped. All other
    // bytes match the earlier save.
    EXPECT_EQ(dir.read("SRW.SES"), bytes + Win("ЧужийКлюч=значення=2\r\n"));
}

TEST(SessionFile, MemoLineHoldingDollarsComesBackAsTwoLines) {
    TempDir dir;
    Options opt;
    opt.SetLines("ArcFiles", {"a$$b", "c"});
    ASSERT_TRUE(opt.Save(dir.str()).ok());
    Options back;
    back.Load(dir.str());
    // A "$$" inside an entry cannot be told from the separator, so the entry splits in two on
    // reading.
    EXPECT_EQ(back.Lines("ArcFiles"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SessionFile, FoundIgnoringCaseAndRewrittenUnderItsOwnName) {
    TempDir dir;
    dir.write("srw.ses", "ConstOrgName=abc\r\n");
    Options opt;
    EXPECT_EQ(opt.Load(dir.str()).source, SettingsSource::SessionFile);
    EXPECT_EQ(opt.OrgName(), "abc");
    ASSERT_TRUE(opt.Save(dir.str()).ok());
    // Save reuses the lower-case name that Load found instead of making a second file.
    EXPECT_TRUE(std::filesystem::exists(dir.file("srw.ses")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("SRW.SES")));
}

TEST(SessionFile, WriteErrorsAreReported) {
    // The superuser ignores folder permissions, so the read-only case could not fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    Options opt;
    // A folder that does not exist.
    EXPECT_FALSE(opt.SaveFile(dir.file("missing/SRW.SES")).ok());
    // A read-only folder.
    std::filesystem::permissions(dir.str(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const Result r = opt.Save(dir.str());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.message().empty());
}

TEST(SessionFile, WriteErrorOnAPathThatIsAFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("SRW.SES"));
    Options opt;
    // The target path is a folder, so it cannot be written as a file.
    EXPECT_FALSE(opt.SaveFile(dir.file("SRW.SES")).ok());
}

TEST(SessionFile, MissingFileGivesDefaultsAndAsksToSaveAtExit) {
    TempDir dir;
    Options opt;
    const LoadReport report = opt.Load(dir.str());
    EXPECT_EQ(report.source, SettingsSource::Defaults);
    // A missing file is not an error, so the status stays empty while saving at exit is turned on.
    EXPECT_TRUE(report.status.empty());
    EXPECT_TRUE(opt.SaveOnExit());
    EXPECT_EQ(opt.Language(), Lang::Russian);
    EXPECT_EQ(opt.Rights(), RightsLevel::View);
    EXPECT_EQ(opt.DefFolder(), "FORM\\");
    EXPECT_EQ(opt.HelpFolder(), "DOC\\");
    EXPECT_EQ(opt.TranFolder(), "");
    EXPECT_EQ(opt.Get("cfgDocumPath"), "FORM\\docums.txt");
    EXPECT_EQ(opt.GetInt("AnManualVidSaldoKolCombo"), 3);
    EXPECT_EQ(opt.GetInt("PrScale"), -1);
    EXPECT_TRUE(opt.GetBool("WLF"));
    EXPECT_EQ(opt.AmountDecimals(), 2);
    EXPECT_EQ(opt.QuantityDecimals(), 0);
    EXPECT_DOUBLE_EQ(opt.SumStep(), 0.01);
    EXPECT_DOUBLE_EQ(opt.QuantityStep(), 1.0);
    EXPECT_EQ(opt.AccountSeparator(), "/");
    // Every other key of the table has its default; the rounding steps are
    // shown with 6 decimals.
    EXPECT_EQ(opt.Get("cfgOkruglSum"), "0.010000");
    EXPECT_EQ(opt.Get("cfgOkruglKol"), "1.000000");
    for (const SettingDef& def : SettingsTable()) {
        if (def.key == "SaveOnDisk" || def.key.starts_with("cfgOkrugl")) continue;
        EXPECT_EQ(opt.Get(def.key), def.value) << def.key;
    }
}

TEST(SessionFile, UnreadableFileFallsBackAndSaysSo) {
    TempDir dir;
    dir.write("SRW.SES", std::string("\x01\x02\x03 garbage without lines", 26));
    Options opt;
    const LoadReport report = opt.Load(dir.str());
    EXPECT_EQ(report.status, "ошибка при чтении настроек!");
    // Unlike a missing file, a broken one leaves saving at exit off.
    EXPECT_FALSE(opt.SaveOnExit());
}

} // namespace
} // namespace srw
