/*
 * Appends SettingDef rows to a vector owned by the caller and stamps each row with the current
 * page and group. Callers therefore name a page or group only when it changes. Page also resets
 * the group, and a group holds until the next Group or Page call.
 */
#pragma once
// Builder used by the two files that fill the settings table; not for use
// elsewhere.

#include <initializer_list>
#include <vector>

#include "ledger/SettingsTable.h"

namespace srw::detail {

class SettingsRows {
public:
    // The vector is held by reference and must outlive the builder. Rows are only appended, never
    // replaced or removed.
    SettingsRows(std::vector<SettingDef>& rows, SettingsPage page) : rows_(rows), page_(page) {}

    // Switching page clears the group, so rows on a new page have an empty group until Group is
    // called.
    void Page(SettingsPage page) { page_ = page; group_ = {}; }
    void Group(std::string_view uk, std::string_view ru) { group_ = {uk, ru}; }

    void Edit(std::string_view key, std::string_view uk, std::string_view ru, std::string_view def = {}) {
        Add(key, SettingKind::Edit, uk, ru, def, {});
    }
    void Memo(std::string_view key, std::string_view uk, std::string_view ru) {
        Add(key, SettingKind::Memo, uk, ru, {}, {});
    }
    // Check and Radio store their default as "+" for on and "-" for off.
    void Check(std::string_view key, bool on, std::string_view uk, std::string_view ru) {
        Add(key, SettingKind::Check, uk, ru, on ? "+" : "-", {});
    }
    void Radio(std::string_view key, bool on, std::string_view uk, std::string_view ru) {
        Add(key, SettingKind::Radio, uk, ru, on ? "+" : "-", {});
    }
    // Choice and Combo take their default as text, meant to be the selected index in decimal: "0"
    // picks the first entry of choices.
    void Choice(std::string_view key, std::string_view def, std::string_view uk, std::string_view ru,
                std::initializer_list<TextPair> choices) {
        Add(key, SettingKind::RadioGroup, uk, ru, def, choices);
    }
    void Combo(std::string_view key, std::string_view def, std::string_view uk, std::string_view ru,
               std::initializer_list<TextPair> choices) {
        Add(key, SettingKind::Combo, uk, ru, def, choices);
    }
    void Password(std::string_view key, std::string_view uk, std::string_view ru) {
        Add(key, SettingKind::Password, uk, ru, {}, {});
    }

private:
    // The string_views are stored as given, so their texts must live as long as the table, as
    // string literals do. The choices are copied into a new vector.
    void Add(std::string_view key, SettingKind kind, std::string_view uk, std::string_view ru,
             std::string_view def, std::initializer_list<TextPair> choices) {
        rows_.push_back(SettingDef{key, kind, page_, group_, {uk, ru}, def, std::vector<TextPair>(choices)});
    }

    std::vector<SettingDef>& rows_;
    SettingsPage page_;
    TextPair group_{};
};

} // namespace srw::detail
