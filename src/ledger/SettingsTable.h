#pragma once
// The one table of workstation settings.
//
// Every setting the program knows is a row here: its key (the name of the
// control in the settings dialog and of the line in the session file), the
// kind of control, the page and group it sits on, its caption in both
// languages, its default and, for choices, the captions of the choices.
// The settings model (Options) takes keys, kinds and defaults from it; the
// dialog (TFOption) builds its pages from it. Rows are in dialog order, which
// is also the order of the lines in the session file.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

// How a setting is edited and how its value is written to the session file.
//   Edit, Password: the text itself (a password setting holds a hash).
//   Memo: the lines, each followed by "$$", on one line.
//   Check, Radio: "+" when set, "-" otherwise.
//   RadioGroup, Combo: the selected index in decimal, -1 for none.
enum class SettingKind { Edit, Memo, Check, Radio, RadioGroup, Combo, Password };

// Pages of the settings dialog, in order. Bottom holds the controls below
// the pages.
enum class SettingsPage {
    Analytics, General, Synthetic, Printing, Constants, Admin, Interface, Goods, System, Bottom
};
inline constexpr int kSettingsPageCount = 10;

struct TextPair {
    std::string_view uk;
    std::string_view ru;
    std::string_view In(Lang lang) const { return Pick(lang, uk, ru); }
};

struct SettingDef {
    std::string_view key;
    SettingKind kind;
    SettingsPage page;
    TextPair group;          // group box (or sub-page) inside the page
    TextPair label;
    std::string_view value;  // default in the model's form (see Options)
    std::vector<TextPair> choices;  // RadioGroup and Combo only
};

// All settings, in dialog order.
std::span<const SettingDef> SettingsTable();
// The row of a key (exact, case-sensitive as the keys are), or nullptr.
const SettingDef* FindSetting(std::string_view key);
// The caption of a page.
TextPair PageCaption(SettingsPage page);
// The page of the dialog's older numbering used by the commands that open the
// dialog on a page: 0 analytics, 1 general, 2 or 3 synthetic, 4 printing,
// 5 goods, 9 constants; anything else gives the general page.
SettingsPage PageFromIndex(int index);

namespace detail {
// The rows of each half of the table (kept in two files for size).
void AddBookkeepingSettings(std::vector<SettingDef>& rows);
void AddGoodsAndSystemSettings(std::vector<SettingDef>& rows);
} // namespace detail

} // namespace srw
