// The registry side of TANS: loading the year's registry, its changes, and
// what each entry's table and description are. The object lookups are in
// TansLookup.cpp.

#include "ledger/Tans.h"

#include "ledger/DescriptionFile.h"
#include "ledger/DescriptionLookup.h"
#include "ledger/TansFile.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {
// Message for a data folder from which RegistryFile can make no path; LoadRegistry and the three
// registry changes return it as their failure text.
std::string BadDataFolder(Lang lang) {
    return std::string(Pick(lang, "Неприпустима папка даних", "Недопустимая папка данных"));
}
} // namespace

// SetClosedCodes runs here so that closedCodes_ holds the trimmed DOS-page form from the start,
// which IsDirectoryEditable compares code bytes against.
TANS::TANS(TansSettings settings, UserPrompt& prompt) : settings_(std::move(settings)), prompt_(prompt) {
    SetClosedCodes(settings_.closedCodes);
}

TANS::~TANS() = default;

// Only the resolved table paths depend on the period ("|M", "|Y"), so they are the only state
// dropped; descriptions stay cached. An unchanged period returns early and keeps the resolved
// paths.
void TANS::SetPeriod(int year, int month) {
    if (year == settings_.year && month == settings_.month) return;
    settings_.year = year;
    settings_.month = month;
    for (auto& s : states_) {
        s.pathResolved = false;
        s.path.reset();
    }
}

void TANS::SetLanguage(Lang lang) {
    settings_.lang = lang;
    if (libraries_) libraries_->SetLanguage(lang);
}

// settings_ keeps the text as given, and closedCodes_ keeps it trimmed and converted to the DOS
// page, because the codes it is matched against are DOS bytes.
void TANS::SetClosedCodes(std::string_view codes) {
    settings_.closedCodes = std::string(codes);
    closedCodes_ = Utf8ToDos(TrimBoth(codes));
}

// A code byte absent from the list is editable, so an empty list leaves every directory editable.
bool TANS::IsDirectoryEditable(char code) const { return closedCodes_.find(code) == std::string::npos; }

std::optional<std::string> TANS::RegistryFile() const {
    return TansFile::RegistryPath(settings_.dataFolder, settings_.year);
}

// The walk runs from the last entry to the first, so for a duplicated code the lowest index is
// written last and wins. For example, codes A, B, A give index_['A'] = 1 and index_['B'] = 2, and
// the stored value is always index + 1 so that 0 means none. states_ is rebuilt to match entries_
// one for one.
void TANS::Reindex() {
    index_.fill(0);
    for (std::size_t i = entries_.size(); i-- > 0;)
        index_[static_cast<unsigned char>(entries_[i].Code())] = static_cast<short>(i + 1);
    states_.assign(entries_.size(), EntryState{});
}

void TANS::ForgetCaches() {
    states_.assign(entries_.size(), EntryState{});
    tables_.Clear();
    ClearRateCache();
}

// The caches go first, so no path, table or description of the registry loaded before survives a
// load, whether it succeeds or fails.
Result TANS::LoadRegistry() {
    const Lang lang = settings_.lang;
    ForgetCaches();
    if (libraries_) libraries_->ForgetFailures();
    const auto path = RegistryFile();
    if (!path) {
        entries_.clear();
        Reindex();
        return Result::Fail(BadDataFolder(lang));
    }

    TansFile::Contents contents;
    std::string problem;
    auto outcome = TansFile::Read(*path, contents, lang, &problem);
    if (outcome == TansFile::ReadOutcome::Missing) {
        // A year without a registry starts with the older file's entries, or
        // else with those of the year loaded before.
        std::vector<DirectoryEntry> start = entries_;
        if (const auto older = TansFile::OlderRegistryPath(settings_.dataFolder, settings_.year))
            if (auto converted = TansFile::ReadOlder(*older)) start = std::move(*converted);
        // Created: the entries are the file's, with record numbers from Create. Existed: they are
        // re-read from the file another workstation made. Failed: they are kept only in memory.
        switch (TansFile::Create(*path, start)) {
        case TansFile::CreateOutcome::Created:
            contents.entries = std::move(start);
            contents.full = static_cast<int>(contents.entries.size()) >= kMaxDirectories;
            outcome = TansFile::ReadOutcome::Read;
            break;
        case TansFile::CreateOutcome::Existed:  // another workstation was first: take its file
            outcome = TansFile::Read(*path, contents, lang, &problem);
            break;
        case TansFile::CreateOutcome::Failed:
            // Work with the entries all the same; the file is made next time.
            contents.entries = std::move(start);
            outcome = TansFile::ReadOutcome::Read;
            break;
        }
    }
    // This catches a failed first read and also a failed re-read after Existed.
    if (outcome != TansFile::ReadOutcome::Read) {
        // Never go on with the entries of another year as if they were this one's.
        entries_.clear();
        Reindex();
        const std::string text = std::string(Pick(lang, "Помилка читання реєстру довідників: ",
                                                  "Ошибка чтения реестра справочников: ")) + problem;
        prompt_.Message(MessageKind::Error, text);
        return Result::Fail(text);
    }
    entries_ = std::move(contents.entries);
    Reindex();
    SetClosedCodes(settings_.closedCodes);
    // A full registry is reported instead of an empty one; only one warning is given.
    if (contents.full) {
        prompt_.Message(MessageKind::Warning, Pick(lang, "максимальна кількість довідників перевищена",
                                                   "превышено максимальное количество справочников"));
    } else if (entries_.empty()) {
        prompt_.Message(MessageKind::Warning, Pick(lang, "немає опису довідників!", "нет описаний справочников!"));
    }
    return Result::Ok();
}

// Returns a copy, so changing it does not change the registry.
DirectoryEntry TANS::DirectoryAt(int index) const {
    if (index < 0 || index >= DirectoryCount()) return DirectoryEntry{};
    return entries_[static_cast<std::size_t>(index)];
}

// Goes through index_, so for duplicated codes this is the entry with the lowest index.
const DirectoryEntry* TANS::Find(char code) const {
    const int i = index_[static_cast<unsigned char>(code)];
    return i ? &entries_[static_cast<std::size_t>(i - 1)] : nullptr;
}

std::optional<DirectoryEntry> TANS::FindDirectory(char code) const {
    if (const DirectoryEntry* e = Find(code)) return *e;
    return std::nullopt;
}

// A code byte at or below 0x20 (space or a control byte) counts as unset. On success the reload
// refreshes index_ and states_, and gives the entry its record number in the file.
Result TANS::AddDirectory(DirectoryEntry entry) {
    if (static_cast<unsigned char>(entry.Code()) <= 0x20)
        return Result::Fail(std::string(Pick(settings_.lang, "не задано код довідника!", "не задан код справочника!")));
    const auto path = RegistryFile();
    if (!path) return Result::Fail(BadDataFolder(settings_.lang));
    Result r = TansFile::Append(*path, entry, prompt_, settings_.lang);
    if (r) LoadRegistry();
    return r;
}

Result TANS::ReplaceDirectory(const DirectoryEntry& old, const DirectoryEntry& updated) {
    const auto path = RegistryFile();
    if (!path) return Result::Fail(BadDataFolder(settings_.lang));
    Result r = TansFile::Replace(*path, old, updated, prompt_, settings_.lang);
    if (r) LoadRegistry();
    return r;
}

Result TANS::DeleteDirectory(const DirectoryEntry& entry) {
    const auto path = RegistryFile();
    if (!path) return Result::Fail(BadDataFolder(settings_.lang));
    Result r = TansFile::Remove(*path, entry, prompt_, settings_.lang);
    if (r) LoadRegistry();
    return r;
}

// The cached state belongs to an entry only while the entry in that code's slot still equals the
// one passed. An edited copy, or an entry from a registry since replaced, gets a thread-local
// scratch state that is cleared on every call, so nothing learned for it outlasts the next call.
TANS::EntryState& TANS::State(const DirectoryEntry& entry) {
    const int i = index_[static_cast<unsigned char>(entry.Code())];
    if (i && entries_[static_cast<std::size_t>(i - 1)] == entry) return states_[static_cast<std::size_t>(i - 1)];
    static thread_local EntryState scratch;
    scratch = EntryState{};
    return scratch;
}

// Only a successful resolution is cached; a nullopt is resolved again on the next call. SetPeriod
// and any reload clear the cached path.
std::optional<std::string> TANS::TableFile(const DirectoryEntry& entry) {
    EntryState& s = State(entry);
    if (s.pathResolved) return s.path;
    const std::string text = entry.PathText();
    if (text.empty()) return std::nullopt;
    // Lookups never draw a counter value: a name that matches no file has
    // no objects yet.
    FolderSequenceSource seq(settings_.currentFolder, settings_.lang, {}, false);
    const auto name = ResolveTablePath(text, settings_.year, settings_.month, &seq);
    if (!name) return std::nullopt;
    auto path = TableFileInFolder(*name, settings_.currentFolder);
    if (path) {
        s.pathResolved = true;
        s.path = path;
    }
    return path;
}

// Nothing is cached here because the counter may advance. An entry with no path text returns
// nullopt and leaves `error` untouched.
std::optional<std::string> TANS::TableFileForCreate(const DirectoryEntry& entry, std::string* error) {
    const std::string text = entry.PathText();
    if (text.empty()) return std::nullopt;
    FolderSequenceSource seq(settings_.currentFolder, settings_.lang, counter_, true);
    const auto name = ResolveTablePath(text, settings_.year, settings_.month, &seq);
    if (!name) {
        if (error) *error = seq.LastError();
        return std::nullopt;
    }
    auto path = TableFileInFolder(*name, settings_.currentFolder);
    if (!path && error) *error = std::string(Pick(settings_.lang, "Неприпустиме ім'я файлу: ", "Недопустимое имя файла: ")) + *name;
    return path;
}

std::string TANS::DescriptionFile(const DirectoryEntry& entry) const {
    return DescriptionFileOf(entry.NameField(), entry.PathField(), entry.DefsField(), entry.Type(),
                             settings_.descriptorFolder, settings_.serviceMode);
}

// descriptionRead is set before loading, so an empty name, "autoedit", or a file that was not
// found is tried once and then answers nullptr until the states are rebuilt. The returned object
// is owned by the entry's state, which Reindex and ForgetCaches replace.
const DirectoryDescription* TANS::Description(const DirectoryEntry& entry) {
    EntryState& s = State(entry);
    if (!s.descriptionRead) {
        s.descriptionRead = true;
        const std::string file = DescriptionFile(entry);
        if (!file.empty() && file != "autoedit") {
            DescriptionParse parse = LoadDescriptionFile(file);
            if (parse.found) s.description = std::make_shared<DirectoryDescription>(std::move(parse.description));
        }
    }
    return s.description.get();
}

} // namespace srw
