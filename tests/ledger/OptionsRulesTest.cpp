/*
 * Exercises the rules of Options. Set normalises a typed value for its key and returns false only
 * when it refuses the value, and Get shows the stored form. The service methods (rights,
 * constants, tax bands, window places) work from those stored values. The password tests also Save
 * and Load through a TempDir to check what reaches SRW.SES.
 */
#include <gtest/gtest.h>

#include "ledger/LedgerTestDir.h"
#include "ledger/Options.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::TempDir;

// One normalisation check: the key, the text as typed, and the text Get must return after Set.
struct NormCase {
    const char* key;
    const char* typed;
    const char* stored;
};

TEST(OptionsRules, NumbersAreNormalisedAndWrittenBack) {
    // Decimal counts are clamped to 0..8 and fall back to 2 when not a number, and spaces are
    // trimmed. Rounding steps take their absolute value, accept a comma and are shown with six
    // decimals. A zero or tiny step becomes 0.01 for sums and 0.001 for quantities.
    const NormCase cases[] = {
        {"cfgViewPrecSum", "12", "8"},      {"cfgViewPrecSum", "-3", "0"},     {"cfgViewPrecSum", "4", "4"},
        {"cfgViewPrecSum", "abc", "2"},     {"cfgViewPrecKol", " 3 ", "3"},    {"TovCenDigitsEd", "9", "8"},
        {"cfgOkruglSum", "0", "0.010000"},  {"cfgOkruglSum", "-0.5", "0.500000"},
        {"cfgOkruglSum", "0,05", "0.050000"}, {"cfgOkruglSum", "x", "0.010000"},
        {"cfgOkruglKol", "0", "0.001000"},  {"cfgOkruglKol", "1e-12", "0.001000"},
    };
    for (const NormCase& c : cases) {
        Options opt;
        // Set still reports success when it had to change the value.
        EXPECT_TRUE(opt.Set(c.key, c.typed));
        EXPECT_EQ(opt.Get(c.key), c.stored) << c.key << " <- " << c.typed;
    }
    Options opt;
    opt.Set("cfgViewPrecSum", "12");
    opt.Set("cfgOkruglKol", "0");
    // The numeric view reads the clamped 8, not the typed 12.
    EXPECT_EQ(opt.Numbers().amountDecimals, 8);
    EXPECT_DOUBLE_EQ(opt.QuantityStep(), 0.001);
}

TEST(OptionsRules, KindsOfValues) {
    Options opt;
    EXPECT_TRUE(opt.Set("WLF", "-"));
    EXPECT_FALSE(opt.GetBool("WLF"));
    // Only the leading "+" of a check value is kept.
    EXPECT_TRUE(opt.Set("WLF", "+yes"));
    EXPECT_EQ(opt.Get("WLF"), "+");
    EXPECT_FALSE(opt.Set("cfgRights", "Сальдор"));  // an index must be a number
    // The refused value leaves the default "2" in place.
    EXPECT_EQ(opt.Get("cfgRights"), "2");
    EXPECT_FALSE(opt.Set("NoSuchKey", "1"));
    EXPECT_FALSE(opt.Set("cfgPB", "plain text"));     // passwords only through their functions
    EXPECT_TRUE(opt.Set("ConstOrgName", "a\r\nb"));
    // Line breaks inside a one-line value become a single space.
    EXPECT_EQ(opt.Get("ConstOrgName"), "a b");
    EXPECT_TRUE(opt.Set("cfgShSeprtr", ""));
    // An empty separator gives back "/".
    EXPECT_EQ(opt.AccountSeparator(), "/");
    EXPECT_TRUE(opt.Set("cfgShSeprtr", "№-"));
    // Only the first character is kept, and "№" stays whole although it takes several bytes in
    // UTF-8.
    EXPECT_EQ(opt.AccountSeparator(), "№");
    EXPECT_TRUE(opt.Set("cfgPathTran", "DATA"));
    // Folder values get a trailing backslash.
    EXPECT_EQ(opt.TranFolder(), "DATA\\");
    // Backslashes become slashes and the folder is joined under the base. An empty folder gives
    // the base unchanged, with no trailing slash.
    EXPECT_EQ(Options::ResolveFolder("DATA\\2024\\", "/home/x"), "/home/x/DATA/2024/");
    EXPECT_EQ(Options::ResolveFolder("", "/home/x"), "/home/x");
}

TEST(OptionsRules, SnapshotRestoresEverything) {
    Options opt;
    // The snapshot holds the defaults, so each of the three changes below must be undone for the
    // checks to pass.
    const auto snap = opt.Snapshot();
    opt.Set("RLang", "0");
    opt.Set("cfgRights", "0");
    opt.Set("cfgPathTran", "D:\\DATA\\");
    opt.Restore(snap);
    EXPECT_EQ(opt.Language(), Lang::Russian);
    EXPECT_EQ(opt.Rights(), RightsLevel::View);
    EXPECT_EQ(opt.TranFolder(), "");
}

TEST(OptionsRules, RightsTable) {
    struct Case {
        const char* level;
        bool admin;
        bool view, enter, chief, adminRight;
    };
    const Case cases[] = {
        {"0", false, true, true, true, false},    {"1", false, true, true, false, false},
        {"2", false, true, false, false, false},  {"7", false, true, false, false, false},
        {"-1", false, true, false, false, false}, {"2", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        Options opt;
        ASSERT_TRUE(opt.Set("cfgRights", c.level));
        SCOPED_TRACE(std::string(c.level) + (c.admin ? " admin" : ""));
        EXPECT_EQ(opt.Allows(Right::View, c.admin), c.view);
        EXPECT_EQ(opt.Allows(Right::EnterData, c.admin), c.enter);
        EXPECT_EQ(opt.Allows(Right::Chief, c.admin), c.chief);
        EXPECT_EQ(opt.Allows(Right::Admin, c.admin), c.adminRight);
    }
    Options acc;
    acc.Set("cfgRights", "1");
    // Level 1 yields task code "1", and the default level yields "0".
    EXPECT_EQ(acc.OperationsTaskCode(), "1");
    EXPECT_EQ(Options().OperationsTaskCode(), "0");
}

TEST(OptionsPasswords, WorkstationPasswordIsHashedAndChecked) {
    TempDir dir;
    Options opt;
    EXPECT_FALSE(opt.HasWorkstationPassword());
    // With no password set, the empty text is accepted.
    EXPECT_TRUE(opt.CheckWorkstationPassword(""));
    ASSERT_TRUE(opt.SetWorkstationPassword("Таємниця1").ok());
    // Setting a password asks for saving at exit.
    EXPECT_TRUE(opt.SaveOnExit());
    EXPECT_TRUE(opt.CheckWorkstationPassword("Таємниця1"));
    EXPECT_FALSE(opt.CheckWorkstationPassword("таємниця1"));
    EXPECT_FALSE(opt.CheckWorkstationPassword(""));
    ASSERT_TRUE(opt.Save(dir.str()).ok());
    const std::string bytes = dir.read("SRW.SES");
    // The file holds an Argon2 encoded hash and not the password bytes.
    EXPECT_NE(bytes.find("cfgPB=$argon2"), std::string::npos);
    EXPECT_EQ(bytes.find(Utf8ToWin1251("Таємниця1")), std::string::npos);

    Options back;
    back.Load(dir.str());
    EXPECT_TRUE(back.CheckWorkstationPassword("Таємниця1"));
    // An empty password removes it.
    ASSERT_TRUE(back.SetWorkstationPassword("").ok());
    EXPECT_FALSE(back.HasWorkstationPassword());
}

TEST(OptionsPasswords, OldShiftedPasswordIsConvertedToAHashOnLoad) {
    TempDir dir;
    // How an older file kept "пароль1": each byte raised by its position.
    std::string shifted = Utf8ToWin1251("пароль1");
    // Worked example: the first byte gains 1, the second gains 2, and so on, and the decoder takes
    // the shifts back off.
    for (std::size_t i = 0; i < shifted.size(); ++i) shifted[i] = static_cast<char>(shifted[i] + i + 1);
    EXPECT_EQ(Options::DecodeLegacyPassword(Win1251ToUtf8(shifted)), "пароль1");
    dir.write("SRW.SES", "ConstOrgName=x\r\ncfgPB=" + shifted + "\r\n");

    Options opt;
    const LoadReport report = opt.Load(dir.str());
    EXPECT_TRUE(report.passwordConverted);
    // Load writes the converted file itself, and rewrite holds the result of that write.
    EXPECT_TRUE(report.rewrite.ok());
    EXPECT_TRUE(opt.Get("cfgPB").starts_with("$argon2"));
    EXPECT_TRUE(opt.CheckWorkstationPassword("пароль1"));
    // The file on disk was rewritten at once, without the old form.
    const std::string bytes = dir.read("SRW.SES");
    EXPECT_NE(bytes.find("ConstOrgName=x\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find(shifted), std::string::npos);
    EXPECT_EQ(bytes.find(Utf8ToWin1251("пароль1")), std::string::npos);

    // Read again: already a hash, nothing to convert.
    Options again;
    EXPECT_FALSE(again.Load(dir.str()).passwordConverted);
    EXPECT_TRUE(again.CheckWorkstationPassword("пароль1"));
}

TEST(OptionsPasswords, AdministratorModeNeedsItsPassword) {
    TempDir dir;
    Options opt;
    // Unlike the workstation password, a missing administrator password accepts nothing, not even
    // the empty text.
    EXPECT_FALSE(opt.CheckAdminPassword(""));
    EXPECT_FALSE(opt.CheckAdminPassword("anything"));
    EXPECT_FALSE(opt.SetAdminPassword("", "").ok());
    ASSERT_TRUE(opt.SetAdminPassword("", "admin-1").ok());  // the first one is free
    EXPECT_TRUE(opt.CheckAdminPassword("admin-1"));
    // A wrong old password is refused and the current one stays valid.
    EXPECT_FALSE(opt.SetAdminPassword("wrong", "admin-2").ok());
    EXPECT_TRUE(opt.CheckAdminPassword("admin-1"));
    ASSERT_TRUE(opt.SetAdminPassword("admin-1", "admin-2").ok());
    EXPECT_TRUE(opt.CheckAdminPassword("admin-2"));

    // A plain text put into the file by hand is no credential.
    dir.write("SRW.SES", "cfgAdmPB=letmein\r\n");
    Options edited;
    edited.Load(dir.str());
    EXPECT_FALSE(edited.HasAdminPassword());
    EXPECT_FALSE(edited.CheckAdminPassword("letmein"));
}

TEST(OptionsServices, ConstantsForTemplates) {
    Options opt;
    opt.Set("ConstOrgName", "ТОВ Ромашка");
    opt.Set("ConstMFO2", "300001");
    // Spaces around names and values are trimmed. For the duplicate "ставка" the first line wins,
    // so 99 is never seen.
    opt.SetLines("cfgConst", {"ставка = 20 ", "Нуль=0", "ТЕКСТ=abc", "САМ=САМ", "ставка=99"});
    // A leading "%" reaches fixed settings: %НАИМЕНОВАНИЕ gives ConstOrgName and %МФО2 gives
    // ConstMFO2.
    EXPECT_EQ(opt.ConstantText("%НАИМЕНОВАНИЕ"), "ТОВ Ромашка");
    EXPECT_EQ(opt.ConstantText("%МФО2"), "300001");
    EXPECT_EQ(opt.ConstantText("СТАВКА"), "20");
    // A cfgConst name matches in any case, with or without "%".
    EXPECT_EQ(opt.ConstantText("%СТАВКА"), "20");
    EXPECT_EQ(opt.ConstantText("НЕМА"), std::nullopt);

    struct Case {
        const char* name;
        bool found;
        double value;
        const char* nameAfter;
    };
    // A number leaves the name as it was, zero turns it into "NULL", and text replaces it. A
    // constant equal to its own name leaves it empty. The value becomes 0 for anything not a
    // number, even for a missing name, where -1 went in.
    const Case cases[] = {
        {"СТАВКА", true, 20.0, "СТАВКА"}, {"НУЛЬ", true, 0.0, "NULL"}, {"ТЕКСТ", true, 0.0, "abc"},
        {"САМ", true, 0.0, ""},           {"НЕМА", false, 0.0, "НЕМА"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        double value = -1;
        EXPECT_EQ(opt.ConstantValue(name, value), c.found) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
        EXPECT_EQ(name, c.nameAfter) << c.name;
    }
}

TEST(OptionsServices, IncomeTaxBands) {
    Options opt;
    opt.SetLines("cfgTaxes", {"100 10", "1000 20", "5000 30"});
    struct Case {
        double amount, tax;
    };
    // Each row is "threshold rate", and the part above a threshold, up to the next one, is taxed
    // at that rate. 600 gives 500 × 10 % = 50. 6000 gives 90 + 4000 × 20 % + 1000 × 30 % = 1190.
    const Case cases[] = {{50, 0}, {100, 0}, {600, 50}, {1000, 90}, {2000, 290}, {6000, 1190}};
    for (const Case& c : cases) EXPECT_NEAR(opt.IncomeTax(c.amount), c.tax, 1e-9) << c.amount;

    // More than ten rows are all kept.
    std::vector<std::string> many;
    // The thresholds run from 0 to 1100 in steps of 100, with rates from 1 % to 12 %, so 1200
    // covers twelve full bands of 100.
    for (int i = 0; i < 12; ++i) many.push_back(std::to_string(i * 100) + " " + std::to_string(i + 1));
    opt.SetLines("cfgTaxes", many);
    EXPECT_NEAR(opt.IncomeTax(1200), 100.0 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12) / 100.0, 1e-9);

    // An unreadable line leaves one band of 20 % from 1 000 000 000.
    opt.SetLines("cfgTaxes", {"100 10", "oops"});
    EXPECT_DOUBLE_EQ(opt.IncomeTax(5000), 0.0);
    // Only the 100 above 1 000 000 000 is taxed: 100 × 20 % = 20.
    EXPECT_NEAR(opt.IncomeTax(1000000100.0), 20.0, 1e-6);
}

TEST(OptionsServices, WindowPlaces) {
    Options opt;
    opt.RememberWindow("TFOborot", {10, 20, 300, 200});
    EXPECT_EQ(opt.StoredWindow("TFOborot"), std::nullopt);  // not remembered when off
    opt.SetBool("SaveWinPos", true);
    opt.RememberWindow("TFOborot", {10, 20, 300, 200});
    opt.RememberWindow("FTO", {5, 6, 7, 8});
    opt.RememberWindow("TFOborot", {11, 21, 301, 201});
    // Each window has one line of name=x,y,width,height, and remembering a known name replaces its
    // line in place.
    EXPECT_EQ(opt.Lines("WinPos"), (std::vector<std::string>{"TFOborot=11,21,301,201", "FTO=5,6,7,8"}));
    EXPECT_EQ(opt.PlaceWindow("TFOborot", {50, -5, 10, 10}), (WindowRect{11, 21, 301, 201}));
    // With saving on, a name with no stored place gets position 1,1 and keeps the given size.
    EXPECT_EQ(opt.PlaceWindow("TFMB", {50, 60, 10, 10}), (WindowRect{1, 1, 10, 10}));
    opt.SetBool("SaveWinPos", false);
    // With saving off, the given place is used, with only its negative top moved to 0.
    EXPECT_EQ(opt.PlaceWindow("FTO", {50, -5, 10, 10}), (WindowRect{50, 0, 10, 10}));
    opt.SetBool("Main_FullScreen", true);
    EXPECT_EQ(opt.PlaceWindow("TFMB", {50, 60, 10, 10}), (WindowRect{50, 60, 10, 10}));
}

} // namespace
} // namespace srw
