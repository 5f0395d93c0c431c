// The object lookups of TANS: a reference (directory code, object number)
// turned into a name or a field, one field written, and fields of any table.
//
// The object number is the record number in the directory's table. A
// deleted object keeps its number and still has its name: deleted records
// are read like live ones. A lookup that cannot be answered (no such code,
// number 0 or below, no table, a number past the end) gives an empty text
// and shows nothing.

#include <cstdio>
#include <cstring>

#include "ledger/DescriptionFile.h"
#include "ledger/Tans.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// True for a number of 0 or below, or a code byte at or below 0x20 (a control character or a
// blank), so every lookup below returns empty before searching the directories.
bool NoObject(char code, long number) { return number <= 0 || static_cast<unsigned char>(code) <= 0x20; }

// "%.15G" gives at most 15 significant digits and drops trailing zeros, so 123.45 prints as
// "123.45" and 1e20 as "1E+20".
std::string DoubleText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15G", v);
    return text;
}

// A field counts as binary when the description declares it either as a column of type 'X' or as a
// control of binary data type; names are compared trimmed and upper-cased, and a null description
// declares nothing.
bool DeclaredBinary(const DirectoryDescription* d, const std::string& field) {
    if (!d) return false;
    for (const ColDef& c : d->columns)
        if (c.type == 'X' && UpperDos(TrimBoth(c.field)) == field) return true;
    for (const ControlDef& c : d->controls)
        if (c.dataType == ControlDataType::Binary && UpperDos(TrimBoth(c.name)) == field) return true;
    return false;
}

} // namespace

// Passed on to the table reader and to Tdbf; an entry without a description is read as a plain
// table.
bool TANS::Scrambled(const DirectoryEntry& entry) {
    const DirectoryDescription* d = Description(entry);
    return d && d->coded;
}

std::optional<DirectoryTableCache::RecordView> TANS::ObjectRecord(const DirectoryEntry& entry, long number) {
    const auto path = TableFile(entry);
    if (!path) return std::nullopt;
    auto view = tables_.Get(*path, number, Scrambled(entry));
    // Any failed read clears the flag, including a number past the end of the table.
    if (!view) State(entry).pathResolved = false;  // look for the file again next time
    return view;
}

// Code page 1 is converted from Windows text and 2 from 866 text into the DOS text the callers
// work with; any other value leaves the text as it is.
std::string TANS::Normalise(const DirectoryEntry& entry, std::string_view text) const {
    switch (entry.CodePage()) {
    case 1: return WinToDos(text);
    case 2: return Dos866ToDos(text);
    default: return std::string(text);
    }
}

// The library is built on the first external lookup and kept for later ones. It is given the
// current, data and descriptor folders. A library that gives no answer yields an empty text.
std::string TANS::ExternalAnswer(const DirectoryEntry& entry, long number, std::string_view item) {
    if (!libraries_) {
        libraries_ = std::make_unique<DirectoryLibrary>(
            settings_.pluginFolder,
            std::vector<std::string>{settings_.currentFolder, settings_.dataFolder, settings_.descriptorFolder},
            prompt_, settings_.lang);
    }
    return libraries_->Ask(entry.PathText(), entry.ExternalParameter(), number, item).value_or(std::string());
}

std::string TANS::ObjectName(char code, long number) {
    if (NoObject(code, number)) return {};
    const DirectoryEntry* e = Find(code);
    if (!e) return {};
    // A directory without a table answers only when its type is Empty, and then with the number
    // itself: object 42 is named "42".
    if (!e->HasPath()) return e->Type() == static_cast<int>(DirectoryType::Empty) ? std::to_string(number) : "";
    if (e->IsExternal()) return Normalise(*e, ExternalAnswer(*e, number, "@ANAME"));
    const auto rec = ObjectRecord(*e, number);
    if (!rec) return {};
    std::string name;
    // Display fields are 1-based and those past the table's field count are skipped. Each trimmed
    // field is added after a space, and the first space is removed afterwards: "ABC  " and "  12"
    // give "ABC 12".
    for (int f : e->DisplayFields()) {
        if (f > rec->layout->FieldCount()) continue;
        name.push_back(' ');
        name.append(TrimBoth(rec->Text(f - 1)));
    }
    if (!name.empty()) name.erase(0, 1);
    return Normalise(*e, name);
}

std::string TANS::ObjectFieldAt(char code, long number, int fieldIndex) {
    if (NoObject(code, number)) return {};
    const DirectoryEntry* e = Find(code);
    // External directories are refused here because a field index means nothing to a library.
    if (!e || !e->HasPath() || e->IsExternal()) return {};
    const auto rec = ObjectRecord(*e, number);
    if (!rec) return {};
    return Normalise(*e, rec->Text(fieldIndex));
}

std::string TANS::ObjectField(char code, long number, std::string_view fieldName) {
    if (NoObject(code, number)) return {};
    const DirectoryEntry* e = Find(code);
    if (!e || !e->HasPath()) return {};
    if (e->IsExternal()) return Normalise(*e, ExternalAnswer(*e, number, fieldName));
    const auto rec = ObjectRecord(*e, number);
    if (!rec) return {};
    return Normalise(*e, rec->Text(rec->layout->FindField(fieldName)));
}

// Date fields ('D') are turned from their compact stored form into date text and returned without
// code-page conversion. Every other field, and any field of an external directory, goes through
// ObjectField and is then converted from DOS to UTF-8.
std::string TANS::ObjectFieldText(char code, long number, std::string_view fieldName) {
    if (NoObject(code, number)) return {};
    const DirectoryEntry* e = Find(code);
    if (!e || !e->HasPath()) return {};
    if (!e->IsExternal()) {
        const auto rec = ObjectRecord(*e, number);
        if (!rec) return {};
        const int index = rec->layout->FindField(fieldName);
        if (index >= 0 && rec->layout->FieldType(index) == 'D')
            return TrimBoth(CompactToDateText(TrimBoth(rec->Text(index))));
    }
    return DosToUtf8(TrimBoth(ObjectField(code, number, fieldName)));
}

// The value arrives in DOS text and is converted to the directory's code page. The record is read
// first so its other fields are kept; only the named field is changed before the record is written
// back at the same number.
bool TANS::SetObjectField(char code, long number, std::string_view fieldName, std::string_view dosValue) {
    if (NoObject(code, number)) return false;
    const DirectoryEntry* found = Find(code);
    if (!found || !found->HasPath() || found->IsExternal()) return false;
    const DirectoryEntry e = *found;
    const auto path = TableFile(e);
    if (!path) return false;
    std::string value(dosValue);
    if (e.CodePage() == 1) value = DosToWin(dosValue);
    else if (e.CodePage() == 2) value = DosToDos866(dosValue);

    Tdbf t;
    t.SetFileName(*path);
    t.SetScrambled(Scrambled(e));
    // The chain stops at the first failure: a missing field or a number past the end writes
    // nothing.
    bool ok = t.OpenWrite() && t.FieldExists(fieldName) && t.Go(number) && t.ReadNext();
    if (ok) {
        t.SetField(fieldName, value);
        ok = !t.Error() && t.Go(number) && t.WriteCurrent();
    }
    t.Close();
    // The cached copy is dropped even after a failure, so the next lookup reads the file again. A
    // change to the currency-rates directory also empties the rate cache.
    tables_.Forget(*path);
    if (e.Type() == static_cast<int>(DirectoryType::CurrencyRates)) ClearRateCache();
    return ok;
}

// The name is trimmed and looked up in the current folder only.
std::optional<std::string> TANS::AnyTable(std::string_view table) const {
    return TableFileInFolder(TrimBoth(table), settings_.currentFolder);
}

// The first entry with a table whose file is this path gives the description; entries without a
// path and external ones are passed over, and null means no entry uses the table.
const DirectoryDescription* TANS::DescriptionOfTable(const std::string& path) {
    for (const DirectoryEntry& e : entries_) {
        if (!e.HasPath() || e.IsExternal()) continue;
        const auto p = TableFile(e);
        if (p && *p == path) return Description(e);
    }
    return nullptr;
}

std::string TANS::TableField(std::string_view table, std::string_view field, long record) {
    const auto path = AnyTable(table);
    if (!path) return {};
    // The other overload resolves the table path a second time from the same name.
    return TableField(table, field, record, DescriptionOfTable(*path));
}

std::string TANS::TableField(std::string_view table, std::string_view field, long record,
                             const DirectoryDescription* declared) {
    const auto path = AnyTable(table);
    if (!path) return {};
    const auto rec = tables_.Get(*path, record);
    if (!rec) return {};
    const int index = rec->layout->FindField(field);
    if (index < 0) return {};
    // An 8-byte character field may hold a raw double. It is read as one when its name starts with
    // "SUM", when the description declares it binary, or when any byte is below 32, as with 1.0,
    // whose bytes include zeros.
    if (rec->layout->FieldType(index) == 'C' && rec->layout->FieldLength(index) == 8) {
        const std::string& name = rec->layout->FieldName(index);
        const std::string_view raw = rec->Raw(index);
        // The declared type first: a double such as 0.1 or 123.45 has no
        // byte below 32 and would otherwise be taken for text.
        bool binary = name.rfind("SUM", 0) == 0 || DeclaredBinary(declared, name);
        for (unsigned char b : raw) binary = binary || b < 32;
        if (binary) {
            double v;
            // The 8 bytes are taken in the host's byte order.
            std::memcpy(&v, raw.data(), sizeof v);
            return DoubleText(v);
        }
    }
    return std::string(rec->Text(index));
}

// Character fields of 2 bytes are read as unsigned 16-bit and of 4 bytes as signed 32-bit; other
// lengths give 0. Numeric fields are parsed with "." as the decimal point and cut toward zero, so
// "  12.70" gives 12. A missing table, record or field, an unparsable number or any other type
// gives 0.
long long TANS::TableInteger(std::string_view table, std::string_view field, long record) {
    const auto path = AnyTable(table);
    if (!path) return 0;
    const auto rec = tables_.Get(*path, record);
    if (!rec) return 0;
    const int index = rec->layout->FindField(field);
    if (index < 0) return 0;
    const std::string_view raw = rec->Raw(index);
    switch (rec->layout->FieldType(index)) {
    case 'C':
        if (raw.size() == 2) {
            std::uint16_t v;
            std::memcpy(&v, raw.data(), 2);
            return v;
        }
        if (raw.size() == 4) {
            std::int32_t v;
            std::memcpy(&v, raw.data(), 4);
            return v;
        }
        return 0;
    case 'N': {
        const auto v = ParseNumber(raw, NumberFormat{'.', '\0', 2, 3, false});
        return v ? static_cast<long long>(*v) : 0;
    }
    default: return 0;
    }
}

// The reference field holds a directory code byte followed by the object number: 3 bytes carry an
// unsigned 16-bit number, 5 bytes a signed 32-bit one. Any other size gives an empty text. The
// code and number then go to ObjectField.
std::string TANS::ReferencedObjectField(std::string_view table, std::string_view referenceField, long record,
                                        std::string_view targetField) {
    const auto path = AnyTable(table);
    if (!path) return {};
    const auto rec = tables_.Get(*path, record);
    if (!rec) return {};
    const std::string raw(rec->Raw(rec->layout->FindField(referenceField)));
    long number = 0;
    if (raw.size() == 3) {
        std::uint16_t v;
        std::memcpy(&v, raw.data() + 1, 2);
        number = v;
    } else if (raw.size() == 5) {
        std::int32_t v;
        std::memcpy(&v, raw.data() + 1, 4);
        number = v;
    } else {
        return {};
    }
    return ObjectField(raw[0], number, targetField);
}

} // namespace srw
