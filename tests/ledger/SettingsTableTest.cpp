/*
 * Checks every row of the settings table against the rules the rest of the program relies on. Keys
 * must be unique and case-sensitive and found by FindSetting, both labels must be filled, and each
 * default must suit the row's kind. The test also pins the last row and how page indexes map to
 * pages.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <set>

#include "ledger/SettingsTable.h"

namespace srw {
namespace {

// The table drives the model, the session file and the dialog; a typo in
// one row shows up as a wrong default or a control that cannot hold it.
TEST(SettingsTable, RowsAreConsistent) {
    std::set<std::string_view> keys;
    for (const SettingDef& def : SettingsTable()) {
        SCOPED_TRACE(std::string(def.key));
        EXPECT_TRUE(keys.insert(def.key).second) << "duplicate key";
        EXPECT_EQ(FindSetting(def.key), &def);
        EXPECT_FALSE(def.label.uk.empty());
        EXPECT_FALSE(def.label.ru.empty());
        // A key holding "=", a space or a line break could not be written as one key=value line.
        EXPECT_EQ(def.key.find_first_of("= \r\n"), std::string_view::npos);
        switch (def.kind) {
        case SettingKind::Check:
        case SettingKind::Radio: EXPECT_TRUE(def.value == "+" || def.value == "-"); break;
        case SettingKind::RadioGroup:
        case SettingKind::Combo: {
            // from_chars leaves -2 when the default is not a number, which then fails the lower
            // bound.
            int index = -2;
            std::from_chars(def.value.data(), def.value.data() + def.value.size(), index);
            EXPECT_GE(index, -1);
            // A list default is -1 or a valid index into choices.
            EXPECT_LT(index, static_cast<int>(def.choices.size()));
            for (const TextPair& c : def.choices) EXPECT_FALSE(c.uk.empty() || c.ru.empty());
            break;
        }
        case SettingKind::Memo:
        case SettingKind::Password: EXPECT_TRUE(def.value.empty()); break;
        case SettingKind::Edit: EXPECT_EQ(def.value.find_first_of("\r\n"), std::string_view::npos); break;
        }
        if (def.kind != SettingKind::RadioGroup && def.kind != SettingKind::Combo) {
            EXPECT_TRUE(def.choices.empty());
        }
        if (def.page != SettingsPage::Bottom) {
            EXPECT_FALSE(PageCaption(def.page).ru.empty());
        }
    }
    EXPECT_EQ(FindSetting("rlang"), nullptr);  // keys are case-sensitive
    EXPECT_EQ(SettingsTable().back().key, "SaveOnDisk");
    EXPECT_EQ(PageFromIndex(3), SettingsPage::Synthetic);
    EXPECT_EQ(PageFromIndex(9), SettingsPage::Constants);
    // An index past the last page falls back to General.
    EXPECT_EQ(PageFromIndex(42), SettingsPage::General);
}

} // namespace
} // namespace srw
