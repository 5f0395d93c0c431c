#pragma once
// The settings of a workstation (the model behind the dialog "Установки").
//
// One Options object is created by the main window before anything reads a
// setting and is passed to whoever needs it. Every setting of SettingsTable()
// has a value here, kept as UTF-8 text in one of these forms:
//   Edit          the text;
//   Memo          the lines joined by "\n";
//   Check, Radio  "+" or "-";
//   RadioGroup, Combo  the index in decimal ("-1" for none);
//   Password      a salted hash (PasswordHash.h), empty for no password.
// Get/Set work on that text; GetInt/GetBool/GetDouble/Lines read it typed.
//
// Some settings are normalised whenever they are set or loaded, the text
// being written back: the display decimals (cfgViewPrecSum, cfgViewPrecKol,
// TovCenDigitsEd) are clamped to 0-8, the rounding steps (cfgOkruglSum,
// cfgOkruglKol) are made positive, raised from below 1e-10 to 0.01 / 0.001
// and shown with 6 decimals; an unreadable number keeps the previous value.
//
// Typical use:
//     srw::Options opt;
//     auto report = opt.Load(currentFolder);       // SRW.SES or DOS import
//     if (!report.status.empty()) status.ShowStatus(report.status);
//     srw::Lang lang = opt.Language();
//     auto snap = opt.Snapshot(); ...; opt.Restore(snap);   // dialog cancel
//     if (opt.SaveOnExit()) { auto r = opt.Save(currentFolder); ... }

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/SessionFile.h"
#include "ledger/SettingsTable.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/Result.h"

namespace srw {

// Value of `cfgRights`.
enum class RightsLevel { Chief = 0, Accountant = 1, View = 2 };

// What a command needs in order to run.
enum class Right {
    View,       // everyone
    EnterData,  // "Бухгалтер" or "Сальдор"
    Chief,      // "Сальдор": closing months, recalculation, year end, archives
    Admin       // the session's administrator mode (entered with its password)
};

// Where the settings came from at Load.
enum class SettingsSource { SessionFile, DosConfig, Defaults };

struct LoadReport {
    SettingsSource source = SettingsSource::Defaults;
    // "ошибка при чтении настроек!" when a session file exists but could not
    // be read; empty otherwise. For the status line.
    std::string status;
    // An old reversibly stored workstation password was replaced by a hash
    // and the session file written again at once, so that the old form does
    // not stay on disk; `rewrite` tells whether that write succeeded.
    bool passwordConverted = false;
    Result rewrite;
};

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

class Options {
public:
    // All settings at their defaults.
    Options();

    // --- Session file ------------------------------------------------------
    // Reads the session file of `folder` over the current values. When it is
    // missing or unreadable, imports "sr.cfg" (or else "b.cfg") of the folder;
    // when no session file exists, turns on SaveOnDisk so that one is written
    // at exit. A session file holding an old reversible workstation password
    // is rewritten with its hash.
    LoadReport Load(const std::string& folder);
    // Reads one file in the session format; false when it cannot be read.
    bool LoadFile(const std::string& path, bool* passwordConverted = nullptr);
    // Writes the session file of `folder` (found ignoring case, created as
    // "SRW.SES") / a given file. Failures are reported in the language of
    // the settings.
    Result Save(const std::string& folder) const;
    Result SaveFile(const std::string& path) const;
    // The lines the session file would hold: the settings in table order,
    // then the unknown names read from the file, in their order.
    std::vector<SessionLine> SessionLines() const;

    // Imports a DOS configuration file (see DosConfigImport); false when it
    // cannot be read.
    bool ImportDosConfig(const std::string& path);

    // --- Generic access ----------------------------------------------------
    // The value text of a setting (see above); empty for an unknown key.
    std::string Get(std::string_view key) const;
    // Sets a setting, normalising it; false for an unknown key, for a
    // password setting (use the password functions) or for an index that is
    // no integer. A check box is set when the text begins with "+"; line ends
    // in an edit's text become spaces.
    bool Set(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int fallback = 0) const;
    bool GetBool(std::string_view key) const;
    void SetBool(std::string_view key, bool on);
    // The text as a number (NormalizeNumber); `fallback` when unreadable.
    double GetDouble(std::string_view key, double fallback = 0.0) const;
    std::vector<std::string> Lines(std::string_view key) const;
    void SetLines(std::string_view key, const std::vector<std::string>& lines);
    // Unknown names read from the session file, kept to be written back.
    const std::vector<std::pair<std::string, std::string>>& UnknownLines() const { return unknown_; }

    // --- Snapshot for the dialog's cancel -----------------------------------
    struct State {
        std::map<std::string, std::string, std::less<>> values;
        std::vector<std::pair<std::string, std::string>> unknown;
    };
    State Snapshot() const { return {values_, unknown_}; }
    void Restore(const State& state) { values_ = state.values; unknown_ = state.unknown; }

    // --- Typed settings -----------------------------------------------------
    Lang Language() const;                 // RLang
    std::string OrgName() const;           // ConstOrgName
    RightsLevel Rights() const;            // cfgRights; out of range -> View
    bool MayEnterData() const { return Rights() != RightsLevel::View; }
    bool IsChief() const { return Rights() == RightsLevel::Chief; }
    // Whether a command that needs `needed` may run; administrator mode
    // allows everything. Commands call this where they run, not only when
    // they build their menus.
    bool Allows(Right needed, bool adminMode) const;
    int Version() const;                   // cfgVersion 0..2
    bool WorkshopVersion() const { return Version() == 1; }
    // "1" for the rights level "Бухгалтер", else "0".
    std::string OperationsTaskCode() const;

    // Folders as the settings give them, each ending with a backslash (an
    // empty one stays empty: the current folder).
    std::string TranFolder() const;        // cfgPathTran
    std::string OperFolder() const;        // cfgPathOper
    std::string NoteFolder() const;        // cfgPathNote
    std::string DefFolder() const;         // cfgPathDef, default "FORM\"
    std::string LocalTotalsFolder() const; // cfgLocalPath
    std::string HelpFolder() const;        // cfgHelpDir, default "DOC\"
    std::string CalendarFolder() const;    // CalPath
    // A folder text of the settings as a path: backslashes become "/", a
    // relative one is taken relative to `currentFolder`.
    static std::string ResolveFolder(std::string_view folderText, const std::string& currentFolder);

    int AmountDecimals() const;            // cfgViewPrecSum 0..8
    int QuantityDecimals() const;          // cfgViewPrecKol 0..8
    int PriceDecimals() const;             // TovCenDigitsEd 0..8
    double SumStep() const;                // cfgOkruglSum
    double QuantityStep() const;           // cfgOkruglKol
    bool ZeroAsBlank() const;              // cfgShowZero
    NumberFormat Numbers() const;
    // First character of cfgShSeprtr, "/" when empty.
    std::string AccountSeparator() const;

    bool OperationCoding() const { return GetBool("cfgOC"); }
    bool ReadBlock() const { return GetBool("TrReadBlock"); }
    bool ShortFileNames() const { return GetBool("DosFileName"); }
    bool WriteWorkLog() const { return GetBool("WLF"); }
    bool CanRecalcLedger() const { return GetBool("CanRecalcMB"); }
    bool SaveOnExit() const { return GetBool("SaveOnDisk"); }
    void SetSaveOnExit(bool on) { SetBool("SaveOnDisk", on); }

    // --- Passwords ----------------------------------------------------------
    // The workstation password (cfgPB) and the administrator password
    // (cfgAdmPB) are kept only as salted hashes.
    bool HasWorkstationPassword() const { return !Get("cfgPB").empty(); }
    // True for the right password; with none set, true only for "".
    bool CheckWorkstationPassword(std::string_view password) const;
    // Empty `password` removes it. Turns SaveOnDisk on.
    Result SetWorkstationPassword(std::string_view password);
    bool HasAdminPassword() const { return !Get("cfgAdmPB").empty(); }
    // False when none is set: administrator mode is then closed.
    bool CheckAdminPassword(std::string_view password) const;
    // A first administrator password may be set freely; to change it the
    // current one must be given. An empty new password is refused.
    Result SetAdminPassword(std::string_view current, std::string_view password);
    // The way older session files kept cfgPB: every Windows-1251 byte raised
    // by its 1-based position, modulo 256. Only read, never written.
    static std::string DecodeLegacyPassword(std::string_view stored);

    // --- Services for the templates and windows ------------------------------
    // Organisation constant ("%НАИМЕНОВАНИЕ", ...) or user constant (cfgConst
    // line name=value); nullopt when there is none.
    std::optional<std::string> ConstantText(std::string_view name) const;
    // Numeric user constant, with the name rewriting the templates rely on:
    // a non-empty text that is zero sets `name` to "NULL"; a text that is no
    // number replaces `name` (cleared when equal to it). False when empty.
    bool ConstantValue(std::string& name, double& value) const;
    // Income tax of an amount by the scale cfgTaxes.
    double IncomeTax(double amount) const;

    // Remembers a window's place in WinPos (when SaveWinPos is on).
    void RememberWindow(std::string_view name, const WindowRect& rect);
    std::optional<WindowRect> StoredWindow(std::string_view name) const;
    // Where to put a window: a negative top becomes 0; with full-screen
    // windows nothing else; with remembered positions the stored place;
    // otherwise (1, 1) for every window but the goods operations ("FTO").
    WindowRect PlaceWindow(std::string_view name, WindowRect rect) const;

private:
    // Sets without the password guard.
    bool Store(const SettingDef& def, std::string_view value);
    void ApplyLines(const std::vector<SessionLine>& lines, bool* passwordConverted);

    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::pair<std::string, std::string>> unknown_;
};

} // namespace srw
