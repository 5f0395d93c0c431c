// The services of the settings that other parts call: organisation and user
// constants for the templates, the income tax, remembered window places.

#include <charconv>
#include <cmath>

#include "ledger/IncomeTaxScale.h"
#include "ledger/Options.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

struct OrgConstant {
    std::string_view name;
    std::string_view key;
};

constexpr OrgConstant kOrgConstants[] = {
    {"%НАИМЕНОВАНИЕ", "ConstOrgName"}, {"%ОКПО", "ConstOKPO"},        {"%ГОРОД", "ConstTown"},
    {"%БАНК", "ConstBankName"},        {"%РАСЧ_СЧЕТ", "ConstAccount"}, {"%МФО", "ConstMFO"},
    {"%БАНК2", "ConstBankName2"},      {"%РАСЧ_СЧЕТ2", "ConstAccount2"}, {"%МФО2", "ConstMFO2"},
    {"%НАЛОГ_КОД", "ConstNDSNum"},     {"%НОМЕР_СВИД", "ConstNDSsvid"}, {"%АДРЕС", "ConstAddress"},
    {"%ТЕЛЕФОН", "ConstTel"},          {"%ДИРЕКТОР", "ConstChief"},    {"%БУХГАЛТЕР", "ConstSRuh"},
};

std::optional<std::string> UserConstant(const Options& opt, std::string_view name) {
    const std::string wanted = UpperUtf8(TrimBoth(name));
    for (const std::string& line : opt.Lines("cfgConst")) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (UpperUtf8(TrimBoth(line.substr(0, eq))) == wanted) return TrimBoth(line.substr(eq + 1));
    }
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view s) {
    const std::string t = TrimBoth(s);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<std::string> Options::ConstantText(std::string_view name) const {
    for (const OrgConstant& c : kOrgConstants)
        if (name == c.name) return Get(c.key);
    if (name.starts_with('%')) name.remove_prefix(1);
    return UserConstant(*this, name);
}

bool Options::ConstantValue(std::string& name, double& value) const {
    const std::string text = UserConstant(*this, name).value_or(std::string());
    value = 0.0;
    if (auto n = ParseNumber(text, NumberFormat{})) {
        value = *n;
        if (!text.empty() && std::fabs(*n) < 0.0000001) name = "NULL";
    } else {
        name = (text == name) ? std::string() : text;
    }
    return !text.empty();
}

double Options::IncomeTax(double amount) const { return IncomeTaxScale(Lines("cfgTaxes")).Tax(amount); }

void Options::RememberWindow(std::string_view name, const WindowRect& rect) {
    if (!GetBool("SaveWinPos") || name.empty()) return;
    const std::string line = std::string(name) + "=" + std::to_string(rect.left) + "," + std::to_string(rect.top) +
                             "," + std::to_string(rect.width) + "," + std::to_string(rect.height);
    std::vector<std::string> lines = Lines("WinPos");
    bool replaced = false;
    for (std::string& l : lines) {
        if (l.starts_with(std::string(name) + "=")) {
            l = line;
            replaced = true;
            break;
        }
    }
    if (!replaced) lines.push_back(line);
    SetLines("WinPos", lines);
}

std::optional<WindowRect> Options::StoredWindow(std::string_view name) const {
    const std::string prefix = std::string(name) + "=";
    for (const std::string& l : Lines("WinPos")) {
        if (!l.starts_with(prefix)) continue;
        const std::string rest = l.substr(prefix.size());
        auto a = ParseInt(Field(rest, ',', 0)), b = ParseInt(Field(rest, ',', 1));
        auto c = ParseInt(Field(rest, ',', 2)), d = ParseInt(Field(rest, ',', 3));
        if (!a || !b || !c || !d) return std::nullopt;
        return WindowRect{*a, *b, *c, *d};
    }
    return std::nullopt;
}

WindowRect Options::PlaceWindow(std::string_view name, WindowRect rect) const {
    if (rect.top < 0) rect.top = 0;
    if (GetBool("Main_FullScreen")) return rect;
    if (GetBool("SaveWinPos")) {
        if (auto stored = StoredWindow(name)) return *stored;
    }
    if (name != "FTO") {
        rect.left = 1;
        rect.top = 1;
    }
    return rect;
}

} // namespace srw
