#pragma once
// One entry of the directory registry: the 137-byte record of "answYY.dbf"
// as it is stored, with typed access to its parts.
//
//   offset  width  field  meaning
//   0       1      CODE   directory code, DOS Ukrainian page
//   1       30     NAME   directory name, DOS page, blank padded
//   31      64     PATH   table file name (a template), or the library of
//                         an external directory
//   95      1      TYPE   binary 0..8 (DirectoryType)
//   96      1      FNUM   binary: 1-based number of the name field
//   97      32     DEFS   description file, or "%EXTERNAL <parameter>"
//   129     8      FNMS   bytes 0..6: 1-based field numbers of the display
//                         name, ending at a zero byte or a blank; byte 7:
//                         code page of the table (0 DOS Ukrainian, 1 Windows
//                         1251, 2 DOS 866; above 2 read as 0)
//
// The bytes are kept exactly as read so that an entry written back is the
// record it came from. `recordNumber` is the entry's real record in the
// registry file: the list skips deleted records, so the position of an
// entry in the list is not its record number.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"

namespace srw {

enum class DirectoryType {
    Organisations = 0,
    Materials = 1,
    CurrencyRates = 2,
    Employees = 3,
    Empty = 4,
    Pluggable = 5,
    Simple = 6,
    FixedAssets = 7,
    Goods = 8,
};

class DirectoryEntry {
public:
    static constexpr std::size_t kRecordSize = 137;
    static constexpr std::size_t kCodeAt = 0, kNameAt = 1, kNameSize = 30, kPathAt = 31, kPathSize = 64,
                                 kTypeAt = 95, kFNumAt = 96, kDefsAt = 97, kDefsSize = 32, kFnmsAt = 129,
                                 kFnmsSize = 8;

    // All zero bytes.
    DirectoryEntry();
    // The record data as stored (a shorter text is padded with zero bytes).
    static DirectoryEntry FromBytes(std::string_view data, int recordNumber = 0);
    // A new entry from program text (UTF-8): the texts are converted to the
    // DOS page and padded with blanks; `nameFields` go into FNMS (at most
    // seven), the first of them also into FNUM.
    static DirectoryEntry Make(std::string_view code, std::string_view name, DirectoryType type,
                               std::string_view path, std::string_view defs, const std::vector<int>& nameFields,
                               int codePage = 0);

    std::string_view bytes() const { return {bytes_.data(), kRecordSize}; }
    int recordNumber() const { return recordNumber_; }
    void setRecordNumber(int n) { recordNumber_ = n; }

    char Code() const { return bytes_[kCodeAt]; }
    // The raw fields (DOS bytes, with their padding).
    std::string_view NameField() const { return bytes().substr(kNameAt, kNameSize); }
    std::string_view PathField() const { return bytes().substr(kPathAt, kPathSize); }
    std::string_view DefsField() const { return bytes().substr(kDefsAt, kDefsSize); }
    int Type() const { return static_cast<unsigned char>(bytes_[kTypeAt]); }
    int NameFieldNumber() const { return static_cast<unsigned char>(bytes_[kFNumAt]); }
    // FNMS bytes 0..6 up to the first zero byte or blank.
    std::vector<int> DisplayFields() const;
    // FNMS byte 7: 0, 1 or 2.
    int CodePage() const;

    // Program text of the fields: up to the first zero byte, trimmed, UTF-8.
    std::string CodeText() const;
    std::string Name() const;
    std::string PathText() const;
    std::string DefsText() const;
    // False for an entry without a table (an empty directory that numbers
    // its objects, or an entry left blank).
    bool HasPath() const { return !PathText().empty(); }

    // DEFS names an external directory ("%EXTERNAL", any case).
    bool IsExternal() const;
    // The second blank-separated word of DEFS, DOS bytes.
    std::string ExternalParameter() const;

    friend bool operator==(const DirectoryEntry& a, const DirectoryEntry& b) { return a.bytes_ == b.bytes_; }

private:
    std::array<char, kRecordSize> bytes_{};
    int recordNumber_ = 0;
};

// The name of a type in the interface language; empty for other values.
std::string DirectoryTypeName(int type, Lang lang);

} // namespace srw
