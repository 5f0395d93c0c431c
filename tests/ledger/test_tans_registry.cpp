/*
 * Checks the directory registry file answYY.dbf, kept by the registry object and by the static
 * TansFile functions. The expected file is rebuilt byte by byte from the dBASE III layout and
 * compared after appends, replacements and deletions. Deleted records keep their place, so list
 * positions and record numbers can differ. Edits based on an entry that no longer matches the file
 * are refused, and a rewrite marks the old file for writers that still have it open. A year
 * without a registry starts from the older ansYY.dbf or from the entries of the year loaded
 * before, and loading stops at 100 entries.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "ledger/TansFile.h"
#include "ledger/test_directory_fixture.h"

namespace srw {
namespace {

using test::Registry;

// Unless given, an entry shows its field 1.
DirectoryEntry Entry(const char* code, const char* name, DirectoryType type, const char* path, const char* defs,
                     std::vector<int> fields = {1}) {
    return DirectoryEntry::Make(code, name, type, path, defs, fields);
}

// The registry file as the dBASE III format lays it out, built here by hand
// so that the test does not trust the writer: header, seven descriptors,
// terminator, records (flag + 137 bytes), end mark.
std::string ExpectedRegistry(const std::vector<std::pair<char, DirectoryEntry>>& records) {
    // The 32-byte header holds 0x03 at byte 0 and today's local year (counted from 1900, low
    // byte), month and day at bytes 1-3. It also holds the record count at byte 4, since the tests
    // stay below 256. Bytes 8-9 hold the header length 257 = 32 + 7 × 32 descriptors + 1
    // terminator. Byte 10 holds the record length 138 = 1 flag byte + 137 field bytes
    // (1+30+64+1+1+32+8).
    std::string out(32, '\0');
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    out[0] = 0x03;
    out[1] = static_cast<char>(tm.tm_year & 0xFF);
    out[2] = static_cast<char>(tm.tm_mon + 1);
    out[3] = static_cast<char>(tm.tm_mday);
    out[4] = static_cast<char>(records.size());
    out[8] = static_cast<char>(257 & 0xFF);
    out[9] = static_cast<char>(257 >> 8);
    out[10] = static_cast<char>(138);
    const struct {
        const char* name;
        int length;
    } fields[] = {{"CODE", 1}, {"NAME", 30}, {"PATH", 64}, {"TYPE", 1}, {"FNUM", 1}, {"DEFS", 32}, {"FNMS", 8}};
    int offset = 0;
    // Each 32-byte descriptor carries the field name, type 'C' at byte 11, the field's offset
    // within the record at byte 12 and its length at byte 16.
    for (const auto& f : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), f.name, std::strlen(f.name));
        d[11] = 'C';
        d[12] = static_cast<char>(offset);
        d[16] = static_cast<char>(f.length);
        offset += f.length;
        out += d;
    }
    out.push_back('\x0D');
    // The flag is ' ' for a live record and '*' for a deleted one, followed by the entry's 137
    // bytes.
    for (const auto& [flag, e] : records) {
        out.push_back(flag);
        out.append(e.bytes());
    }
    out.push_back('\x1A');
    return out;
}

// Returns the sorted names of regular files only, so a leftover temporary file of a rewrite shows
// up in the comparison.
std::vector<std::string> FolderFiles(const test::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir.str()))
        if (f.is_regular_file()) names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The registry year here is 2004, hence answ04.dbf. Adding appends records in order. Deleting
// rewrites the file without the record, and the file must then equal one built from the remaining
// entries alone.
TEST(TansRegistryTest, FileIsByteExactAfterAppendsAndAfterDeletion) {
    Registry r;
    ASSERT_TRUE(r.ans->LoadRegistry());  // creates the empty registry of the year
    EXPECT_EQ(r.prompt.last(), "немає опису довідників!");
    const DirectoryEntry a = Entry("A", "Організації", DirectoryType::Organisations, "org", "");
    const DirectoryEntry b = Entry("м", "Матеріали", DirectoryType::Materials, "spr\\mat|Y", "matdef.txt", {2, 3});
    const DirectoryEntry c = Entry("4", "Пустий", DirectoryType::Empty, "", "");
    for (const auto& e : {a, b, c}) ASSERT_TRUE(r.ans->AddDirectory(e)) << e.Name();
    EXPECT_EQ(r.dir.read("answ04.dbf"), ExpectedRegistry({{' ', a}, {' ', b}, {' ', c}}));
    ASSERT_EQ(r.ans->DirectoryCount(), 3);
    EXPECT_EQ(r.ans->DirectoryAt(1).Code(), '\x8C');  // "м" upper-cased in the DOS page

    const auto loaded = r.ans->FindDirectory('\x8C');
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(r.ans->DeleteDirectory(*loaded));
    EXPECT_EQ(r.dir.read("answ04.dbf"), ExpectedRegistry({{' ', a}, {' ', c}}));
    EXPECT_EQ(FolderFiles(r.dir), std::vector<std::string>{"answ04.dbf"}) << "no temporary file left behind";
    EXPECT_EQ(r.ans->DirectoryCount(), 2);
    EXPECT_FALSE(r.ans->FindDirectory('\x8C'));
}

// Record 2 is marked deleted directly in the file, so the loaded list holds records 1, 3 and 4 at
// positions 0, 1 and 2.
TEST(TansRegistryTest, ChangesAddressTheRealRecordAndKeepOtherRecords) {
    Registry r;
    const DirectoryEntry a = Entry("A", "a", DirectoryType::Organisations, "a", "");
    const DirectoryEntry gone = Entry("X", "deleted long ago", DirectoryType::Simple, "x", "");
    const DirectoryEntry b = Entry("B", "b", DirectoryType::Simple, "b", "");
    const DirectoryEntry c = Entry("C", "c", DirectoryType::Simple, "c", "");
    r.Write({a, gone, b, c});
    {
        Tdbf t;
        t.SetFileName(r.dir.file("answ04.dbf"));
        ASSERT_TRUE(t.OpenWrite());
        ASSERT_TRUE(t.DeleteRecord(2));
    }
    ASSERT_TRUE(r.ans->LoadRegistry());
    ASSERT_EQ(r.ans->DirectoryCount(), 3);
    EXPECT_EQ(r.ans->DirectoryAt(1).recordNumber(), 3);

    // The entry at list position 1 is record 3: editing it must not touch record 2.
    const DirectoryEntry b2 = Entry("B", "b renamed", DirectoryType::Simple, "b", "");
    ASSERT_TRUE(r.ans->ReplaceDirectory(r.ans->DirectoryAt(1), b2));
    // Deleting C rewrites the file without record 4, the deleted record kept as it was.
    ASSERT_TRUE(r.ans->DeleteDirectory(*r.ans->FindDirectory('C')));
    EXPECT_EQ(r.dir.read("answ04.dbf"), ExpectedRegistry({{' ', a}, {'*', gone}, {' ', b2}}));
}

// TansFile::Replace acts as a second workstation: it changes B on disk, so the entry this registry
// holds for B no longer matches the record. Delete and replace with it are refused, the delete
// asking the person to reread. A second code "A" and a blank code are refused with their messages.
// None of the four refusals may change a byte of the file.
TEST(TansRegistryTest, StaleEntriesAreRefusedAndDuplicatesNotAppended) {
    Registry r;
    const DirectoryEntry a = Entry("A", "a", DirectoryType::Organisations, "a", "");
    const DirectoryEntry b = Entry("B", "b", DirectoryType::Simple, "b", "");
    r.Write({a, b});
    ASSERT_TRUE(r.ans->LoadRegistry());

    // Another workstation edits B after this one loaded the registry.
    ScriptedPrompt other;
    const std::string file = *r.ans->RegistryFile();
    const DirectoryEntry theirs = Entry("B", "their b", DirectoryType::Simple, "b", "");
    ASSERT_TRUE(TansFile::Replace(file, r.ans->DirectoryAt(1),
                                  theirs, other, Lang::Ukrainian));
    const std::string before = r.dir.read("answ04.dbf");

    const Result del = r.ans->DeleteDirectory(r.ans->DirectoryAt(1));
    EXPECT_FALSE(del);
    EXPECT_NE(del.message().find("Перечитайте"), std::string::npos);
    EXPECT_FALSE(r.ans->ReplaceDirectory(r.ans->DirectoryAt(1), b));
    const Result dup = r.ans->AddDirectory(Entry("A", "again", DirectoryType::Simple, "z", ""));
    EXPECT_FALSE(dup);
    EXPECT_EQ(dup.message(), "Довідник з кодом \"A\" вже існує!");
    EXPECT_EQ(r.ans->AddDirectory(Entry(" ", "no code", DirectoryType::Simple, "z", "")).message(),
              "не задано код довідника!");
    EXPECT_EQ(r.dir.read("answ04.dbf"), before);
}

// A deletion rewrites the registry as a new file. A Tdbf opened before that finds the replaced
// mark in its header's reserved bytes at kReplacedMarkAt.
TEST(TansRegistryTest, RewriteMarksTheReplacedFileForWritersThatOpenedIt) {
    Registry r;
    r.Write({Entry("A", "a", DirectoryType::Simple, "a", ""), Entry("B", "b", DirectoryType::Simple, "b", "")});
    ASSERT_TRUE(r.ans->LoadRegistry());
    Tdbf early;  // opened before the rewrite, as another writer would have
    early.SetFileName(r.dir.file("answ04.dbf"));
    ASSERT_TRUE(early.OpenWrite());
    ASSERT_TRUE(r.ans->DeleteDirectory(*r.ans->FindDirectory('A')));
    const auto mark = early.ReadReserved();
    ASSERT_TRUE(mark);
    EXPECT_EQ((*mark)[TansFile::kReplacedMarkAt], TansFile::kReplacedMark);
    early.Close();

    // A writer of the registry that opens now works on the new file.
    DirectoryEntry c = Entry("C", "c", DirectoryType::Simple, "c", "");
    // Append fills in the record number of c. After A's deletion the new file holds only B, so C
    // becomes record 2.
    ASSERT_TRUE(TansFile::Append(r.dir.file("answ04.dbf"), c, r.prompt, Lang::Ukrainian));
    ASSERT_TRUE(r.ans->LoadRegistry());
    EXPECT_EQ(r.ans->DirectoryCount(), 2);
    EXPECT_EQ(c.recordNumber(), 2);
}

// The older file has only CODE to FNUM. Its TYPE and FNUM hold raw bytes, and FNUM becomes the
// single display field: 0x02 gives {2}. The description name is the table's base name plus
// "def.txt". Record 2 is marked deleted and is not carried over, so O becomes record 2 of the new
// answ04.dbf.
TEST(TansRegistryTest, AYearWithoutRegistryStartsFromTheOlderFileOrThePreviousYear) {
    {  // the older registry "ansYY.dbf" is converted
        Registry r;
        test::MakeTable(r.dir.file("ans04.dbf"),
                        {{"CODE", 'C', 1}, {"NAME", 'C', 30}, {"PATH", 'C', 64}, {"TYPE", 'C', 1}, {"FNUM", 'C', 1}},
                        {{"M", test::Padded("mat", 30), test::Padded("mat.dbf", 64), "\x01", "\x02"},
                         {"D", test::Padded("dropped", 30), test::Padded("d.dbf", 64), "\x00", "\x01"},
                         {"O", test::Padded("org", 30), test::Padded("org.dbf", 64), "\x00", "\x03"}},
                        {2});
        ASSERT_TRUE(r.ans->LoadRegistry());
        ASSERT_EQ(r.ans->DirectoryCount(), 2);
        const DirectoryEntry m = r.ans->DirectoryAt(0), o = r.ans->DirectoryAt(1);
        EXPECT_EQ(m.DisplayFields(), std::vector<int>{2});
        EXPECT_EQ(m.DefsText(), "matdef.txt");
        EXPECT_EQ(o.DisplayFields(), std::vector<int>{3});
        EXPECT_EQ(o.DefsText(), "orgdef.txt");
        EXPECT_EQ(o.recordNumber(), 2);
        EXPECT_TRUE(std::filesystem::exists(r.dir.file("answ04.dbf")));
    }
    {  // the entries of the year loaded before are written for the new year
        Registry r;
        r.Write({Entry("A", "a", DirectoryType::Simple, "a|Y", "")});
        ASSERT_TRUE(r.ans->LoadRegistry());
        // Moving to 2005, which has no registry, writes answ05.dbf from the 2004 entries in
        // memory.
        r.ans->SetPeriod(2005, 1);
        ASSERT_TRUE(r.ans->LoadRegistry());
        EXPECT_EQ(r.ans->DirectoryCount(), 1);
        Tdbf t;
        t.SetFileName(r.dir.file("answ05.dbf"));
        ASSERT_TRUE(t.OpenRead());
        EXPECT_EQ(t.RecordCount(), 1);
    }
}

TEST(TansRegistryTest, LoadLimitsAndFailures) {
    {
        Registry r;
        std::vector<DirectoryEntry> many;
        // Each copy has its CODE byte replaced by '!' + i, giving 101 distinct codes from '!'
        // upward. Only the first 100 are loaded, and the code of the 101st is not found.
        for (int i = 0; i < 101; ++i) {
            std::string bytes(DirectoryEntry::Make("A", "n", DirectoryType::Simple, "t", "", {1}).bytes());
            bytes[0] = static_cast<char>('!' + i);
            many.push_back(DirectoryEntry::FromBytes(bytes));
        }
        r.Write(many);
        ASSERT_TRUE(r.ans->LoadRegistry());
        EXPECT_EQ(r.ans->DirectoryCount(), 100);
        EXPECT_EQ(r.prompt.last(), "максимальна кількість довідників перевищена");
        EXPECT_FALSE(r.ans->FindDirectory(static_cast<char>('!' + 100)));
    }
    {  // a registry that exists but cannot be read: never the entries of another year
        Registry r;
        r.Write({Entry("A", "a", DirectoryType::Simple, "a", "")});
        ASSERT_TRUE(r.ans->LoadRegistry());
        r.ans->SetPeriod(2005, 1);
        // answ05.dbf exists but cannot be read. Loading must fail, drop the 2004 entries rather
        // than show them for 2005, tell the person, and leave the file as it was.
        r.dir.write("answ05.dbf", std::string("\x03garbage", 8));
        EXPECT_FALSE(r.ans->LoadRegistry());
        EXPECT_EQ(r.ans->DirectoryCount(), 0);
        EXPECT_GE(r.prompt.messages(), 1);
        EXPECT_EQ(r.dir.read("answ05.dbf"), std::string("\x03garbage", 8));
    }
}

} // namespace
} // namespace srw
