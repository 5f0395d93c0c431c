/*
 * Reads and builds the fixed 137-byte registry records. FromBytes keeps stored bytes as they are,
 * and Make encodes program text into the DOS page with blank padding. The text getters decode
 * fields back by cutting at the first zero byte, trimming and converting to UTF-8. FNMS holds two
 * things: display field numbers in bytes 0..6 and the table's code page in byte 7.
 */
#include "ledger/DirectoryEntry.h"

#include <algorithm>
#include <cstring>

#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

std::string FieldText(std::string_view dos) { return DosToUtf8(TrimBoth(dos.substr(0, dos.find('\0')))); }

void Put(std::array<char, DirectoryEntry::kRecordSize>& bytes, std::size_t at, std::size_t size,
         std::string_view utf8) {
    const std::string dos = PutFixed(Utf8ToDos(utf8), size);
    std::memcpy(bytes.data() + at, dos.data(), size);
}

} // namespace

DirectoryEntry::DirectoryEntry() = default;

DirectoryEntry DirectoryEntry::FromBytes(std::string_view data, int recordNumber) {
    DirectoryEntry e;
    // A shorter input leaves the rest zero from the value-initialised array, and a longer one is
    // cut at kRecordSize.
    std::memcpy(e.bytes_.data(), data.data(), std::min(data.size(), kRecordSize));
    e.recordNumber_ = recordNumber;
    return e;
}

DirectoryEntry DirectoryEntry::Make(std::string_view code, std::string_view name, DirectoryType type,
                                    std::string_view path, std::string_view defs,
                                    const std::vector<int>& nameFields, int codePage) {
    DirectoryEntry e;
    // Only the first UTF-8 character of the trimmed code is kept and upper-cased in the DOS page;
    // an empty code leaves a zero byte.
    const std::string dosCode = Utf8ToDos(Utf8Left(TrimBoth(code), 1));
    e.bytes_[kCodeAt] = dosCode.empty() ? '\0' : UpperDos(dosCode)[0];
    Put(e.bytes_, kNameAt, kNameSize, name);
    Put(e.bytes_, kPathAt, kPathSize, path);
    e.bytes_[kTypeAt] = static_cast<char>(type);
    Put(e.bytes_, kDefsAt, kDefsSize, defs);
    for (std::size_t i = 0; i < nameFields.size() && i < 7; ++i)
        e.bytes_[kFnmsAt + i] = static_cast<char>(std::clamp(nameFields[i], 0, 255));
    e.bytes_[kFNumAt] = nameFields.empty() ? '\0' : e.bytes_[kFnmsAt];
    // Clamped into 0..2 so that CodePage() reads back the stored value unchanged.
    e.bytes_[kFnmsAt + 7] = static_cast<char>(std::clamp(codePage, 0, 2));
    return e;
}

std::vector<int> DirectoryEntry::DisplayFields() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < 7; ++i) {
        const auto b = static_cast<unsigned char>(bytes_[kFnmsAt + i]);
        // Both a zero byte and a blank end the list; for example bytes 3, 5, 0 give {3, 5}.
        if (b == 0 || b == ' ') break;
        out.push_back(b);
    }
    return out;
}

int DirectoryEntry::CodePage() const {
    const auto b = static_cast<unsigned char>(bytes_[kFnmsAt + 7]);
    return b > 2 ? 0 : b;
}

std::string DirectoryEntry::CodeText() const { return FieldText(bytes().substr(kCodeAt, 1)); }
std::string DirectoryEntry::Name() const { return FieldText(NameField()); }
std::string DirectoryEntry::PathText() const { return FieldText(PathField()); }
std::string DirectoryEntry::DefsText() const { return FieldText(DefsField()); }

bool DirectoryEntry::IsExternal() const { return UpperUtf8(DefsText()).rfind("%EXTERNAL", 0) == 0; }

// Works on the DOS bytes without conversion. For example "%EXTERNAL  ABC DEF" gives "ABC": the
// blanks after the first word are skipped and the word ends at the next blank.
std::string DirectoryEntry::ExternalParameter() const {
    std::string_view defs = DefsField();
    defs = defs.substr(0, defs.find('\0'));
    const std::string trimmed = TrimBoth(defs);
    const auto blank = trimmed.find(' ');
    if (blank == std::string::npos) return {};
    const auto start = trimmed.find_first_not_of(' ', blank);
    const auto end = trimmed.find(' ', start);
    return trimmed.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string DirectoryTypeName(int type, Lang lang) {
    static constexpr const char* kNames[][2] = {
        {"організації", "организации"},   {"мат.цінності", "мат.ценности"}, {"курси валют", "курсы валют"},
        {"співробітники", "сотрудники"},  {"пустий", "пустой"},             {"підключаємий", "подключаемый"},
        {"простий", "простой"},           {"осн.засоби", "осн.средства"},   {"товари", "товары"},
    };
    // Guards the row index: types 0..8 have one row each, and Pick chooses between its two
    // spellings by lang.
    if (type < 0 || type > 8) return {};
    return std::string(Pick(lang, kNames[type][0], kNames[type][1]));
}

} // namespace srw
