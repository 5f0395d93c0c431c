#pragma once
// The words of the turnover sheet window that depend on what is shown: the
// grouping label and mode, the status panels of the selected account and
// the account description box. Kept here so that the window and the tests
// see the same texts in both languages.

#include <array>
#include <functional>
#include <string>

#include "storage/common/Lang.h"

namespace srw {

class ChartRecord;
struct obitem;

// A directory of the registry by its letter: name and type, or empty texts
// when there is none (the caller may have no registry at hand).
struct DirectoryInfo {
    std::string name;
    std::string type;
};
using DirectoryLookup = std::function<DirectoryInfo(char letter)>;

class OborotTexts {
public:
    // "все счета", "по классам", ... for grouping 0-5.
    static std::string Mode(int grouping, Lang lang);
    // "Группировка по 3 разрядам счета"; empty for grouping 0.
    static std::string GroupingLabel(int grouping, Lang lang);
    // The six status panels of a data row: type, "суммарный", "КОЛ", "ДОК",
    // level-1 and level-2 directories.
    static std::array<std::string, 6> StatusPanels(const ChartRecord& account, Lang lang,
                                                   const DirectoryLookup& lookup = {});
    // The account description box, lines separated by "\n".
    static std::string Description(const ChartRecord& account, const obitem& item, Lang lang,
                                   const DirectoryLookup& lookup = {});
    // "Печать: "Оборотный баланс за март"" (Ukrainian "Друк: ").
    static std::string PrintCaption(const std::string& title, Lang lang);
};

} // namespace srw
