/*
 * Keeps every workstation setting as normalised UTF-8 text in one map keyed by setting name.
 * Settings read from the session file that match no known name are kept in order, so they can be
 * written back. Every write of a known setting passes through Store, which applies the per-kind
 * form and the clamps and step rules. The constructor, Set, ApplyLines and the DOS import all go
 * through it, and password lines from the file are the only values placed directly. Load prefers
 * the session file and falls back to a DOS configuration. The typed getters parse the stored text
 * on each call and fall back to defaults when the text is unreadable.
 */
#include "ledger/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "ledger/DosConfigImport.h"
#include "storage/common/CodePage.h"
#include "storage/common/FileNames.h"
#include "storage/common/NumberText.h"
#include "storage/common/PasswordHash.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// A stored password value with this prefix is taken as a hash and kept exactly as read.
constexpr std::string_view kHashPrefix = "$argon2";

// The whole trimmed text must be one decimal integer: " -1 " gives -1, while "3a" or "" gives
// nullopt.
std::optional<int> ParseIndex(std::string_view text) {
    const std::string t = TrimBoth(text);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

// 0.01 gives "0.010000". If to_chars cannot fit the text into the buffer, "0.010000" is returned
// instead.
std::string SixDecimals(double x) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(buf, p) : std::string("0.010000");
}

// Display decimals: an integer clamped to 0..8; unreadable text keeps the
// previous value.
std::string ClampPrecision(std::string_view text, const std::string& previous) {
    // Truncates toward zero and clamps: "3.7" gives "3", "12" gives "8" and "-2" gives "0".
    auto n = ParseNumber(TrimBoth(text), NumberFormat{});
    if (!n) return previous;
    const double v = std::trunc(*n);
    return std::to_string(static_cast<int>(std::clamp(v, 0.0, 8.0)));
}

// The sign is dropped and a near-zero step takes the fallback: "-0.05" gives "0.050000", and "0"
// with fallback 0.01 gives "0.010000".
std::string NormaliseStep(std::string_view text, const std::string& previous, double fallback) {
    auto n = ParseNumber(text, NumberFormat{});
    if (!n) return previous;
    double step = std::fabs(*n);
    if (step < 0.0000000001) step = fallback;
    return SixDecimals(step);
}

// Empty text gives no lines, while a trailing newline gives a final empty line: "a\n" gives {"a",
// ""}.
std::vector<std::string> SplitMemo(std::string_view stored) {
    std::vector<std::string> lines;
    if (stored.empty()) return lines;
    std::size_t pos = 0;
    while (pos <= stored.size()) {
        std::size_t end = stored.find('\n', pos);
        if (end == std::string_view::npos) end = stored.size();
        lines.emplace_back(stored.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

} // namespace

// Every key of SettingsTable gets a slot here, so Get returns a normalised default for each known
// setting before Load runs.
Options::Options() {
    // Defaults go through the same rules as typed values, as the dialog's
    // handlers did once at creation: the rounding steps show 6 decimals.
    for (const SettingDef& def : SettingsTable()) Store(def, def.value);
}

// --- Session file ------------------------------------------------------------

LoadReport Options::Load(const std::string& folder) {
    // The session file wins when it can be read, and a converted legacy password makes it be
    // written again at once. The status text is set only when a session file exists but failed;
    // source stays Defaults when the DOS import also fails.
    LoadReport report;
    const auto session = SessionFile::FindFile(folder, SessionFile::kName);
    if (session && LoadFile(*session, &report.passwordConverted)) {
        report.source = SettingsSource::SessionFile;
        if (report.passwordConverted) report.rewrite = SaveFile(*session);
        return report;
    }
    std::optional<std::string> cfg = SessionFile::FindFile(folder, "sr.cfg");
    if (!cfg) cfg = SessionFile::FindFile(folder, "b.cfg");
    if (cfg && ImportDosConfig(*cfg)) report.source = SettingsSource::DosConfig;
    if (session)
        report.status = std::string(Pick(Language(), "помилка при читанні установок!", "ошибка при чтении настроек!"));
    else
        SetSaveOnExit(true);
    return report;
}

// Values are applied over the current ones, so settings absent from the file keep their values.
// unknown_ is cleared only after a successful read.
bool Options::LoadFile(const std::string& path, bool* passwordConverted) {
    auto lines = SessionFile::Read(path);
    if (!lines) return false;
    unknown_.clear();
    ApplyLines(*lines, passwordConverted);
    return true;
}

void Options::ApplyLines(const std::vector<SessionLine>& lines, bool* passwordConverted) {
    for (const SessionLine& line : lines) {
        const SettingDef* def = FindSetting(line.key);
        if (!def) {
            unknown_.emplace_back(line.key, line.value);
            continue;
        }
        switch (def->kind) {
        case SettingKind::Memo: {
            std::vector<std::string> parts;
            std::size_t pos = 0;
            // Splits on "$$" and drops empty pieces: "a$$$$b$$" gives the parts "a" and "b",
            // stored as "a\nb".
            while (pos <= line.value.size()) {
                std::size_t end = line.value.find("$$", pos);
                if (end == std::string::npos) end = line.value.size();
                if (end > pos) parts.push_back(line.value.substr(pos, end - pos));
                pos = end + 2;
            }
            Store(*def, JoinLines(parts));
            break;
        }
        case SettingKind::Password:
            // Covers both cfgPB and cfgAdmPB. A non-hash value in cfgAdmPB leaves the previous
            // value in place.
            if (line.value.empty() || line.value.starts_with(kHashPrefix)) {
                values_[std::string(def->key)] = line.value;
            } else if (def->key == "cfgPB") {
                // An older file kept the password reversibly shifted: decode
                // it once, keep only its hash, and have the file rewritten.
                std::string hash = HashPassword(DecodeLegacyPassword(line.value));
                // If hashing fails, the previous cfgPB stays and no rewrite is requested.
                if (!hash.empty()) {
                    values_["cfgPB"] = std::move(hash);
                    if (passwordConverted) *passwordConverted = true;
                }
            }
            // Any other text in a password line is not a hash we made and
            // is ignored: it must never open administrator mode.
            break;
        // When Store fails, for example on an unreadable index, the setting keeps its previous
        // value.
        default: Store(*def, line.value); break;
        }
    }
}

// Each memo line is written followed by "$$" and empty lines are left out, so "a\n\nb" is saved as
// "a$$b$$" and reads back as "a\nb".
std::vector<SessionLine> Options::SessionLines() const {
    std::vector<SessionLine> lines;
    for (const SettingDef& def : SettingsTable()) {
        std::string value = Get(def.key);
        if (def.kind == SettingKind::Memo) {
            std::string memo;
            for (const std::string& l : SplitMemo(value))
                if (!l.empty()) memo += l + "$$";
            value = std::move(memo);
        }
        lines.push_back({std::string(def.key), std::move(value)});
    }
    for (const auto& [key, value] : unknown_) lines.push_back({key, value});
    return lines;
}

Result Options::Save(const std::string& folder) const { return SaveFile(SessionFile::Locate(folder)); }

Result Options::SaveFile(const std::string& path) const {
    return SessionFile::Write(path, SessionLines(), Language());
}

// Goes through Set, so keys that match no setting, and password keys, are dropped from the import,
// and values are normalised.
bool Options::ImportDosConfig(const std::string& path) {
    auto settings = DosConfigImport::Read(path);
    if (!settings) return false;
    for (const auto& [key, value] : *settings) Set(key, value);
    return true;
}

// --- Generic access ------------------------------------------------------------

std::string Options::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

// Password settings are refused here so that only the password functions, which store hashes, can
// change them.
bool Options::Set(std::string_view key, std::string_view value) {
    const SettingDef* def = FindSetting(key);
    if (!def || def->kind == SettingKind::Password) return false;
    return Store(*def, value);
}

bool Options::Store(const SettingDef& def, std::string_view value) {
    // Creates the slot even when parsing fails later, so an unknown-index write to a new key
    // leaves it empty.
    std::string& slot = values_[std::string(def.key)];
    switch (def.kind) {
    case SettingKind::Check:
    // Any text not starting with '+' becomes "-".
    case SettingKind::Radio: slot.assign(1, value.starts_with('+') ? '+' : '-'); return true;
    case SettingKind::RadioGroup:
    case SettingKind::Combo: {
        auto n = ParseIndex(value);
        if (!n) return false;
        slot = std::to_string(*n);
        return true;
    }
    case SettingKind::Memo: slot = ReplaceAll(value, "\r", ""); return true;
    case SettingKind::Password: slot = std::string(value); return true;
    case SettingKind::Edit: break;
    }
    // "\r\n" is replaced first so that a Windows line end gives one space: "a\r\nb" gives "a b".
    std::string text = ReplaceAll(ReplaceAll(ReplaceAll(value, "\r\n", " "), "\r", " "), "\n", " ");
    if (def.key == "cfgViewPrecSum" || def.key == "cfgViewPrecKol" || def.key == "TovCenDigitsEd")
        slot = ClampPrecision(text, slot.empty() ? std::string(def.value) : slot);
    else if (def.key == "cfgOkruglSum")
        slot = NormaliseStep(text, slot, 0.01);
    else if (def.key == "cfgOkruglKol")
        slot = NormaliseStep(text, slot, 0.001);
    else
        slot = std::move(text);
    return true;
}

int Options::GetInt(std::string_view key, int fallback) const {
    auto n = ParseIndex(Get(key));
    return n ? *n : fallback;
}

bool Options::GetBool(std::string_view key) const { return Get(key).starts_with('+'); }

void Options::SetBool(std::string_view key, bool on) { Set(key, on ? "+" : "-"); }

double Options::GetDouble(std::string_view key, double fallback) const {
    auto n = ParseNumber(Get(key), NumberFormat{});
    return n ? *n : fallback;
}

std::vector<std::string> Options::Lines(std::string_view key) const { return SplitMemo(Get(key)); }

void Options::SetLines(std::string_view key, const std::vector<std::string>& lines) { Set(key, JoinLines(lines)); }

// --- Typed settings ------------------------------------------------------------

Lang Options::Language() const { return LangFromFlag(GetInt("RLang", 1)); }

std::string Options::OrgName() const { return Get("ConstOrgName"); }

// A missing or unreadable value takes the fallback 2, which is View, like any value other than 0
// or 1.
RightsLevel Options::Rights() const {
    switch (GetInt("cfgRights", 2)) {
    case 0: return RightsLevel::Chief;
    case 1: return RightsLevel::Accountant;
    default: return RightsLevel::View;
    }
}

// Right::Admin is granted only through adminMode.
bool Options::Allows(Right needed, bool adminMode) const {
    if (adminMode) return true;
    switch (needed) {
    case Right::View: return true;
    case Right::EnterData: return MayEnterData();
    case Right::Chief: return IsChief();
    case Right::Admin: return false;
    }
    return false;
}

int Options::Version() const {
    const int v = GetInt("cfgVersion", 0);
    return (v >= 0 && v <= 2) ? v : 0;
}

std::string Options::OperationsTaskCode() const { return Rights() == RightsLevel::Accountant ? "1" : "0"; }

std::string Options::TranFolder() const { return WithBackslash(Get("cfgPathTran")); }
std::string Options::OperFolder() const { return WithBackslash(Get("cfgPathOper")); }
std::string Options::NoteFolder() const { return WithBackslash(Get("cfgPathNote")); }
std::string Options::DefFolder() const { return WithBackslash(Get("cfgPathDef")); }
std::string Options::LocalTotalsFolder() const { return WithBackslash(Get("cfgLocalPath")); }
std::string Options::HelpFolder() const { return WithBackslash(Get("cfgHelpDir")); }
std::string Options::CalendarFolder() const { return WithBackslash(Get("CalPath")); }

// Backslashes become "/" and a relative text is joined under currentFolder: "TRAN\\" under
// "/home/u/books" gives "/home/u/books/TRAN/". An empty text gives currentFolder unchanged.
std::string Options::ResolveFolder(std::string_view folderText, const std::string& currentFolder) {
    std::string text = ReplaceAll(TrimBoth(folderText), "\\", "/");
    std::filesystem::path p(text);
    if (text.empty()) return currentFolder;
    if (p.is_absolute()) return p.string();
    return (std::filesystem::path(currentFolder) / p).string();
}

// Clamped again on reading, and unreadable text gives the default.
int Options::AmountDecimals() const { return std::clamp(GetInt("cfgViewPrecSum", 2), 0, 8); }
int Options::QuantityDecimals() const { return std::clamp(GetInt("cfgViewPrecKol", 0), 0, 8); }
int Options::PriceDecimals() const { return std::clamp(GetInt("TovCenDigitsEd", 6), 0, 8); }
double Options::SumStep() const { return GetDouble("cfgOkruglSum", 0.01); }
double Options::QuantityStep() const { return GetDouble("cfgOkruglKol", 1.0); }
bool Options::ZeroAsBlank() const { return GetBool("cfgShowZero"); }

NumberFormat Options::Numbers() const {
    NumberFormat fmt;
    fmt.amountDecimals = AmountDecimals();
    fmt.quantityDecimals = QuantityDecimals();
    fmt.zeroAsBlank = ZeroAsBlank();
    return fmt;
}

// Stops before the next byte that is not a UTF-8 continuation byte (10xxxxxx), so "Б/" gives the
// two bytes of "Б".
std::string Options::AccountSeparator() const {
    const std::string s = Get("cfgShSeprtr");
    if (s.empty()) return "/";
    // The first character, which in UTF-8 may take several bytes.
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}

// --- Passwords -------------------------------------------------------------------

bool Options::CheckWorkstationPassword(std::string_view password) const {
    // With no hash stored, only the empty password passes.
    const std::string hash = Get("cfgPB");
    if (hash.empty()) return password.empty();
    return VerifyPassword(hash, password);
}

// If hashing fails, the stored password is left unchanged.
Result Options::SetWorkstationPassword(std::string_view password) {
    std::string hash;
    if (!password.empty()) {
        hash = HashPassword(password);
        if (hash.empty())
            return Result::Fail(std::string(Pick(Language(), "Не вдалося зберегти пароль", "Не удалось сохранить пароль")));
    }
    values_["cfgPB"] = std::move(hash);
    SetSaveOnExit(true);
    return Result::Ok();
}

// With no hash stored, every password, including "", is refused.
bool Options::CheckAdminPassword(std::string_view password) const {
    const std::string hash = Get("cfgAdmPB");
    return !hash.empty() && VerifyPassword(hash, password);
}

// The empty check comes before the current-password check, so an empty new password is refused
// even when the current one is wrong.
Result Options::SetAdminPassword(std::string_view current, std::string_view password) {
    const Lang lang = Language();
    if (password.empty())
        return Result::Fail(std::string(Pick(lang, "Пароль не може бути порожнім", "Пароль не может быть пустым")));
    if (HasAdminPassword() && !CheckAdminPassword(current))
        return Result::Fail(std::string(Pick(lang, "Пароль введено невірно!", "Пароль введен неправильно!")));
    std::string hash = HashPassword(password);
    if (hash.empty())
        return Result::Fail(std::string(Pick(lang, "Не вдалося зберегти пароль", "Не удалось сохранить пароль")));
    values_["cfgAdmPB"] = std::move(hash);
    SetSaveOnExit(true);
    return Result::Ok();
}

std::string Options::DecodeLegacyPassword(std::string_view stored) {
    std::string win = Utf8ToWin1251(stored);
    for (std::size_t i = 0; i < win.size(); ++i)
        win[i] = static_cast<char>(static_cast<unsigned char>(win[i]) - static_cast<unsigned char>((i + 1) & 0xFF));
    return Win1251ToUtf8(win);
}

} // namespace srw
