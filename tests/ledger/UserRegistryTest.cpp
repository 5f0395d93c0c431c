/*
 * Checks IniFile, which keeps comments and line order and escapes values so they read back
 * unchanged. Also checks UserRegistry, which keeps a start counter, recent nicknames and numbered
 * export slots in one INI file under the user's configuration folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ledger/IniFile.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "ledger/UserRegistry.h"

namespace srw {
namespace {

using test::TempDir;

TEST(IniFile, ValuesSurviveEscapingAndCommentsStay) {
    const std::string values[] = {"C:\\DATA\\", "a,b", " spaced ", "x=y;z", "say \"hi\"", "два\nрядки", ""};
    IniFile ini;
    // Of the two Counter lines, Get returns the first one, 3.
    ini.Parse("; kept comment\r\n[Saldor]\r\nCounter=3\r\nCounter=9\r\n");
    for (std::size_t i = 0; i < std::size(values); ++i) ini.Set("Saldor", "1\\V" + std::to_string(i), values[i]);
    IniFile back;
    back.Parse(ini.Compose());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(back.Get("Saldor", "1\\V" + std::to_string(i)), values[i]) << i;
    EXPECT_EQ(back.Get("Saldor", "Counter"), "3");
    EXPECT_TRUE(back.Compose().starts_with("; kept comment\r\n[Saldor]\r\nCounter=3\r\n"));
    EXPECT_EQ(back.Get("Other", "Counter"), std::nullopt);
    // An unquoted ";" starts a comment, and the spaces before it are dropped.
    EXPECT_EQ(IniFile::Unescape("plain ; trailing comment"), "plain");
}

TEST(UserRegistry, StartsNicksAndExport) {
    TempDir dir;
    // The cfg/srw folders do not exist yet and are created as needed.
    UserRegistry reg(dir.file("cfg/srw/saldor.ini"));
    EXPECT_EQ(reg.CountStart(), 1);
    // Each call adds one to the stored counter and returns the new value.
    EXPECT_EQ(reg.CountStart(), 2);

    ASSERT_TRUE(reg.RememberNick("Оля").ok());
    ASSERT_TRUE(reg.RememberNick("bob").ok());
    // A repeated nick is not listed twice.
    ASSERT_TRUE(reg.RememberNick("Оля").ok());
    EXPECT_EQ(reg.LastNick(), "Оля");
    EXPECT_EQ(reg.KnownNicks(), (std::vector<std::string>{"Оля", "bob"}));
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(reg.RememberNick("u" + std::to_string(i)).ok());
    // The list keeps at most ten nicks.
    EXPECT_EQ(reg.KnownNicks().size(), 10u);
    EXPECT_EQ(reg.LastNick(), "u11");

    Options opt;
    opt.Set("cfgPathTran", "DATA");
    opt.Set("ConstOrgName", "ТОВ, \"Ромашка\"");
    opt.SetBool("OldPlan", true);
    ASSERT_TRUE(reg.ExportSettings(2, opt, "/srv/books", Lang::Russian).ok());
    // Slot 6 is refused.
    EXPECT_FALSE(reg.ExportSettings(6, opt, "/srv/books", Lang::Russian).ok());
    IniFile ini;
    ASSERT_TRUE(ini.Load(reg.path()));
    // Folders are resolved against the given base, with slashes and a trailing slash. The empty
    // operations folder becomes the base itself.
    EXPECT_EQ(ini.Get("Saldor", "2\\cfgPathTran"), "/srv/books/DATA/");
    EXPECT_EQ(ini.Get("Saldor", "2\\cfgPathOper"), "/srv/books");
    EXPECT_EQ(ini.Get("Saldor", "2\\Company"), "ТОВ, \"Ромашка\"");
    // OldPlan on is written as DosMode=YES, and the export leaves Counter as it was.
    EXPECT_EQ(ini.Get("Saldor", "2\\DosMode"), "YES");
    EXPECT_EQ(ini.Get("Saldor", "Counter"), "2");
}

TEST(UserRegistry, FileLivesInTheUserConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/cfg-home", 1);
    // DefaultPath prefers XDG_CONFIG_HOME and otherwise uses HOME/.config.
    EXPECT_EQ(UserRegistry::DefaultPath(), "/cfg-home/srw/saldor.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(UserRegistry::DefaultPath(), std::string(home) + "/.config/srw/saldor.ini");
    }
    // The variable is put back only if it was set before the test.
    if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

} // namespace
} // namespace srw
