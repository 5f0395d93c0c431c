/*
 * Builds the settings table once, on first use, from the two row-filling functions and indexes it
 * by key. SettingsTable, FindSetting and the page helpers all read that single instance.
 */
#include "ledger/SettingsTable.h"

#include <unordered_map>

namespace srw {

namespace {

struct Table {
    std::vector<SettingDef> rows;
    std::unordered_map<std::string_view, std::size_t> index;

    // The order of the two calls sets the order of the rows. The index is built only after all
    // rows are in place, because the positions it stores must stay valid. emplace keeps the first
    // row of a repeated key, so FindSetting returns that one.
    Table() {
        detail::AddBookkeepingSettings(rows);
        detail::AddGoodsAndSystemSettings(rows);
        for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(rows[i].key, i);
    }
};

// As a function-local static, the table is built on the first call, once even with several
// threads, and never rebuilt.
const Table& TheTable() {
    static const Table table;
    return table;
}

} // namespace

std::span<const SettingDef> SettingsTable() { return TheTable().rows; }

const SettingDef* FindSetting(std::string_view key) {
    const Table& t = TheTable();
    auto it = t.index.find(key);
    // The key views in the index point at the rows' own key texts, and lookup is exact.
    return it == t.index.end() ? nullptr : &t.rows[it->second];
}

// Bottom, and any value outside the listed pages, gives two empty captions.
TextPair PageCaption(SettingsPage page) {
    switch (page) {
    case SettingsPage::Analytics: return {"Аналітика", "Аналитика"};
    case SettingsPage::General: return {"Загальні", "Общие"};
    case SettingsPage::Synthetic: return {"Синтетика", "Синтетика"};
    case SettingsPage::Printing: return {"Друк", "Печать"};
    case SettingsPage::Constants: return {"Константи", "Константы"};
    case SettingsPage::Admin: return {"Адмін", "Админист"};
    case SettingsPage::Interface: return {"Інтерфейс", "Интерфейс"};
    case SettingsPage::Goods: return {"Мат.облік", "Мат.учет"};
    case SettingsPage::System: return {"Системні", "Системные"};
    case SettingsPage::Bottom: break;
    }
    return {"", ""};
}

// Indexes 1, 6, 7, 8, negatives and everything else not listed fall to General.
SettingsPage PageFromIndex(int index) {
    switch (index) {
    case 0: return SettingsPage::Analytics;
    case 2:
    case 3: return SettingsPage::Synthetic;
    case 4: return SettingsPage::Printing;
    case 5: return SettingsPage::Goods;
    case 9: return SettingsPage::Constants;
    default: return SettingsPage::General;
    }
}

} // namespace srw
