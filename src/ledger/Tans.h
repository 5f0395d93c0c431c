#pragma once
// TANS: the analytic directories of the working year, and the lookups that
// turn a reference (directory code, object number) into text.
//
// One instance lives for the whole run. The main window creates it with the
// folders of the settings, loads it at start-up and again whenever the
// working year changes or the registry is edited. Every text it returns is
// in the DOS Ukrainian page (what the tables hold) unless the name says
// Text, which is program text (UTF-8).
//
// Lookups keep nothing open between calls, but they remember what they
// read: the resolved table file of each entry for the working period, the
// records of the tables (DirectoryTableCache, checked against the file on
// every call) and the parsed description files. Changes written through
// SetObjectField are seen at once; changes by other workstations at the
// next lookup after the file changed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/DirectoryEntry.h"
#include "ledger/DirectoryLibrary.h"
#include "ledger/DirectoryPath.h"
#include "ledger/DirectoryTableCache.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class ObjectPicker;
struct DirectoryDescription;

// What the registry needs from the settings and the session.
struct TansSettings {
    // Platform paths. Relative table paths of the registry start at the
    // current folder; the registry file lies in the data folder (the
    // transactions folder of the settings); description files in the
    // descriptors folder.
    std::string currentFolder = ".";
    std::string dataFolder;
    std::string descriptorFolder;
    // The folder of plug-in libraries chosen by the administrator of the
    // machine (not a setting of the shared data folder); empty: external
    // directories are not available.
    std::string pluginFolder;
    // Codes whose contents this workplace may not edit (cfgClosedAnS).
    std::string closedCodes;
    bool serviceMode = false;
    Lang lang = Lang::Ukrainian;
    int year = 2000;
    int month = 1;
};

// The last currency rate read (see CurrencyRate.h).
struct TCacheValut {
    int year = 0, month = 0, day = 0;
    char code = 0;
    std::string currency;
    double rate = 0;
    bool valid = false;
};

class TANS {
public:
    static constexpr int kMaxDirectories = 100;

    TANS(TansSettings settings, UserPrompt& prompt);
    ~TANS();
    TANS(const TANS&) = delete;
    TANS& operator=(const TANS&) = delete;

    const TansSettings& Settings() const { return settings_; }
    // The working period; table paths with "|M" and "|Y" follow it. A new
    // year needs LoadRegistry afterwards.
    void SetPeriod(int year, int month);
    void SetLanguage(Lang lang);
    void SetClosedCodes(std::string_view codes);
    void SetPicker(ObjectPicker* picker) { picker_ = picker; }
    ObjectPicker* Picker() const { return picker_; }
    UserPrompt& Prompt() const { return prompt_; }
    // The counters table behind "|S" when a table is to be created.
    void SetCounter(FolderSequenceSource::Counter counter) { counter_ = std::move(counter); }

    // --- the registry
    // Reads the registry of the working year (creating it from the older
    // file, or from the entries of the year loaded before, when missing).
    // The messages for a full or empty registry go to the prompt; a registry
    // that exists but cannot be read empties the list and fails.
    Result LoadRegistry();
    int DirectoryCount() const { return static_cast<int>(entries_.size()); }
    // The entry at a 0-based index (an empty entry out of range).
    DirectoryEntry DirectoryAt(int index) const;
    // The first entry with this code byte (DOS page).
    std::optional<DirectoryEntry> FindDirectory(char code) const;
    static std::string DirectoryTypeName(int type, Lang lang) { return srw::DirectoryTypeName(type, lang); }
    static int CodePage(const DirectoryEntry& entry) { return entry.CodePage(); }
    bool IsDirectoryEditable(char code) const;
    // The registry file of the working year (platform path).
    std::optional<std::string> RegistryFile() const;

    // Changes of the registry file; each reloads the registry when it succeeds.
    Result AddDirectory(DirectoryEntry entry);
    Result ReplaceDirectory(const DirectoryEntry& old, const DirectoryEntry& updated);
    Result DeleteDirectory(const DirectoryEntry& entry);

    // --- tables and descriptions of entries
    // The platform path of an entry's table for the working period; nullopt
    // when it has none or the path cannot be resolved without creating
    // anything ("|S" with no matching file).
    std::optional<std::string> TableFile(const DirectoryEntry& entry);
    // The same, drawing a new "|S" value when no file matches (for the
    // window that creates the table). `error` gets the reason of a failure.
    std::optional<std::string> TableFileForCreate(const DirectoryEntry& entry, std::string* error = nullptr);
    // The description file of an entry (DescriptionFileOf); empty when none.
    std::string DescriptionFile(const DirectoryEntry& entry) const;
    // Its parsed description (cached); nullptr when the entry has none or
    // the file is missing.
    const DirectoryDescription* Description(const DirectoryEntry& entry);

    // --- objects: DOS text of an object of a directory; empty when there is
    // no such object. ObjectFieldText gives program text, a D field as
    // DD-MM-YYYY. External directories answer through their library
    // (ObjectName, ObjectField, ObjectFieldText). SetObjectField converts the
    // value to the code page of the table and writes the record in place.
    std::string ObjectName(char code, long number);
    std::string ObjectFieldAt(char code, long number, int fieldIndex);
    std::string ObjectField(char code, long number, std::string_view fieldName);
    std::string ObjectFieldText(char code, long number, std::string_view fieldName);
    bool SetObjectField(char code, long number, std::string_view fieldName, std::string_view dosValue);

    // --- any table (a program file name, relative to the current folder)
    // A field of a record as text. A C field of width 8 is a binary double,
    // returned as decimal text, when it is declared one (a name beginning
    // with "SUM", or an "X" column or control of the table's description);
    // otherwise when its text is shorter than 8 bytes or holds a control byte.
    std::string TableField(std::string_view table, std::string_view field, long record);
    // As TableField, with the description that declares the table's fields.
    std::string TableField(std::string_view table, std::string_view field, long record,
                           const DirectoryDescription* declared);
    long long TableInteger(std::string_view table, std::string_view field, long record);
    std::string ReferencedObjectField(std::string_view table, std::string_view referenceField, long record,
                                      std::string_view targetField);

    // --- currency rates (CurrencyRate.h)
    TCacheValut& RateCache() { return rateCache_; }
    void ClearRateCache() { rateCache_ = TCacheValut{}; }

    // Drops every remembered table, path and description.
    void ForgetCaches();
    DirectoryTableCache& Tables() { return tables_; }

private:
    struct EntryState {
        bool pathResolved = false;
        std::optional<std::string> path;
        bool descriptionRead = false;
        std::shared_ptr<DirectoryDescription> description;
    };

    const DirectoryEntry* Find(char code) const;
    EntryState& State(const DirectoryEntry& entry);
    bool Scrambled(const DirectoryEntry& entry);
    std::optional<DirectoryTableCache::RecordView> ObjectRecord(const DirectoryEntry& entry, long number);
    std::string Normalise(const DirectoryEntry& entry, std::string_view text) const;
    std::string ExternalAnswer(const DirectoryEntry& entry, long number, std::string_view item);
    std::optional<std::string> AnyTable(std::string_view table) const;
    const DirectoryDescription* DescriptionOfTable(const std::string& path);
    void Reindex();

    TansSettings settings_;
    UserPrompt& prompt_;
    ObjectPicker* picker_ = nullptr;
    FolderSequenceSource::Counter counter_;
    std::vector<DirectoryEntry> entries_;
    std::array<short, 256> index_{};  // code byte -> 1 + entry index, 0 none
    std::vector<EntryState> states_;
    std::string closedCodes_;         // DOS bytes
    DirectoryTableCache tables_;
    std::unique_ptr<DirectoryLibrary> libraries_;
    TCacheValut rateCache_;
};

} // namespace srw
