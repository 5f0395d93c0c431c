/*
 * Exercises directory lookups through the registry object `r.ans`. Each test first writes small
 * dBASE tables and a registry of directory entries, then loads that registry. The checks cover
 * object names and field values by position or name, and writes through the lookup as well as by
 * other writers. They also cover when a table is read again, how binary columns are decoded, and
 * how table path patterns with month, year and counter parts resolve to file names. Text comes
 * back in the DOS page and is converted to UTF-8 only for comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/DescriptionFile.h"
#include "ledger/DirectoryPath.h"
#include "ledger/test_directory_fixture.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::MakeTable;
using test::Padded;

// Character fields are fixed width, so the UTF-8 text is converted to the DOS page and padded to
// the column width before it is stored or compared.
std::string Dos(const std::string& utf8, std::size_t width) { return Padded(Utf8ToDos(utf8), width); }

// Every entry gets the name "test". The field numbers are 1-based display fields: {1, 2} on J
// joins NAME and CITY. A codePage of 1 is used only by the W entry, whose table holds Windows
// text.
DirectoryEntry Entry(const char* code, DirectoryType type, const char* path, std::vector<int> fields,
                     int codePage = 0, const char* defs = "") {
    return DirectoryEntry::Make(code, "test", type, path, defs, fields, codePage);
}

// Records of a small organisations table (DOS page) and a table flagged as
// Windows text, with a registry naming them in several ways.
class DirectoryLookupTest : public ::testing::Test {
protected:
    // org.dbf has three records, and the trailing {2} marks record 2 as deleted. J points at the
    // same table through a path with blanks and mixed case. E has no table, and N names a file
    // that does not exist. A failed LoadRegistry aborts the fixture, so no test runs on a
    // half-loaded registry.
    void SetUp() override {
        MakeTable(r.dir.file("org.dbf"), {{"NAME", 'C', 20}, {"CITY", 'C', 10}, {"DAT", 'D', 8}, {"INN", 'N', 6}},
                  {{Dos("Альфа", 20), Dos("Київ", 10), "20040315", "   123"},
                   {Dos("Бета", 20), Dos("Львів", 10), "        ", "     0"},
                   {Dos("Гамма", 20), Dos("Одеса", 10), "20031231", "    77"}},
                  {2});
        MakeTable(r.dir.file("WIN.DBF"), {{"NAME", 'C', 10}}, {{Padded(Utf8ToWin1251("Вікно"), 10)}});
        // An entry made with no display fields and passed through its raw bytes, so its field list
        // starts with a zero byte.
        std::string zeroFirst(DirectoryEntry::Make("Z", "z", DirectoryType::Simple, "org", "", {}).bytes());
        r.Write({Entry("O", DirectoryType::Organisations, "org", {1}),
                 Entry("J", DirectoryType::Simple, " Org.DBF ", {1, 2}),
                 DirectoryEntry::FromBytes(zeroFirst),
                 Entry("E", DirectoryType::Empty, "", {}),
                 Entry("W", DirectoryType::Pluggable, "win", {1}, 1),
                 Entry("N", DirectoryType::Simple, "missing", {1})});
        ASSERT_TRUE(r.ans->LoadRegistry());
    }
    test::Registry r;
};

// Object numbers are 1-based record numbers. Zero, negative, past-the-end numbers and unknown
// codes give an empty name. An Empty directory returns the number itself as text.
TEST_F(DirectoryLookupTest, ObjectName) {
    const struct {
        char code;
        long number;
        const char* expected;  // UTF-8 of the DOS result
    } cases[] = {
        {'O', 1, "Альфа"},      {'O', 2, "Бета"},  // a deleted object keeps its name
        {'O', 3, "Гамма"},      {'O', 4, ""},      // past the end
        {'O', 0, ""},           {'O', -1, ""},     {' ', 1, ""}, {'\x10', 1, ""}, {'Q', 1, ""},
        {'J', 1, "Альфа Київ"},  // fields 1 and 2 joined by one blank
        {'Z', 1, ""},           // a name list starting with a zero byte
        {'E', 17, "17"},        // an empty directory without a table
        {'W', 1, "Вікно"},      // Windows text returned in the DOS page
        {'N', 1, ""},           // a table that does not exist
    };
    for (const auto& c : cases)
        EXPECT_EQ(DosToUtf8(r.ans->ObjectName(c.code, c.number)), c.expected) << c.code << c.number;
}

// ObjectFieldAt counts fields from 0, so index 1 of O is CITY. Names match regardless of case.
// ObjectField returns the raw padded bytes, while ObjectFieldText trims and converts to UTF-8. For
// a date field, "20040315" becomes "15-03-2004" and an all-blank date becomes "".
TEST_F(DirectoryLookupTest, FieldsByIndexNameAndForDisplay) {
    EXPECT_EQ(r.ans->ObjectFieldAt('O', 1, 1), Dos("Київ", 10));
    EXPECT_EQ(r.ans->ObjectField('O', 3, "city"), Dos("Одеса", 10));
    EXPECT_EQ(r.ans->ObjectField('O', 3, "NOSUCH"), "");
    EXPECT_EQ(r.ans->ObjectFieldText('O', 1, "CITY"), "Київ");
    EXPECT_EQ(r.ans->ObjectFieldText('O', 1, "DAT"), "15-03-2004");
    EXPECT_EQ(r.ans->ObjectFieldText('O', 2, "DAT"), "");
    EXPECT_EQ(r.ans->ObjectFieldText('W', 1, "NAME"), "Вікно");
    EXPECT_EQ(r.ans->ObjectFieldAt('E', 1, 0), "");
}

// A change is visible to the next lookup whether it goes through SetObjectField or through another
// Tdbf writing the file directly. Writing to an unknown field or a record past the end fails.
TEST_F(DirectoryLookupTest, WritesAndOtherWorkstationsChangesAreSeen) {
    EXPECT_EQ(DosToUtf8(r.ans->ObjectName('O', 3)), "Гамма");
    ASSERT_TRUE(r.ans->SetObjectField('O', 3, "NAME", Utf8ToDos("Дельта")));
    EXPECT_EQ(DosToUtf8(r.ans->ObjectName('O', 3)), "Дельта");
    EXPECT_FALSE(r.ans->SetObjectField('O', 3, "NOSUCH", "x"));
    EXPECT_FALSE(r.ans->SetObjectField('O', 9, "NAME", "x"));

    // The Windows table gets Windows bytes; the lookup hands back DOS text.
    ASSERT_TRUE(r.ans->SetObjectField('W', 1, "NAME", Utf8ToDos("Двері")));
    {
        Tdbf t;
        t.SetFileName(r.dir.file("WIN.DBF"));
        // Records are 1-based: Go(1) positions at the first record and ReadNext loads it.
        ASSERT_TRUE(t.OpenRead() && t.Go(1) && t.ReadNext());
        EXPECT_EQ(t.GetField("NAME"), Padded(Utf8ToWin1251("Двері"), 10));
    }
    EXPECT_EQ(r.ans->ObjectName('W', 1), Utf8ToDos("Двері"));

    // Another workstation renames object 1 right after this one read it.
    EXPECT_EQ(DosToUtf8(r.ans->ObjectName('O', 1)), "Альфа");
    {
        Tdbf t;
        t.SetFileName(r.dir.file("org.dbf"));
        ASSERT_TRUE(t.OpenWrite() && t.Go(1) && t.ReadNext());
        t.SetRaw("NAME", Dos("Омега", 20));
        ASSERT_TRUE(t.Go(1) && t.WriteCurrent());
    }
    EXPECT_EQ(DosToUtf8(r.ans->ObjectName('O', 1)), "Омега");

    // A change within the same tick of the file clock keeps size and time.
    const auto time = std::filesystem::last_write_time(r.dir.file("org.dbf"));
    {
        Tdbf t;
        t.SetFileName(r.dir.file("org.dbf"));
        ASSERT_TRUE(t.OpenWrite() && t.Go(1) && t.ReadNext());
        t.SetRaw("NAME", Dos("Сігма", 20));
        ASSERT_TRUE(t.Go(1) && t.WriteCurrent());
    }
    // Putting back the old modification time leaves size and time as before the write, yet the
    // next lookup still returns the new name. Together with the next test, this shows that a table
    // with a recent time is read again rather than served from memory.
    std::filesystem::last_write_time(r.dir.file("org.dbf"), time);
    EXPECT_EQ(DosToUtf8(r.ans->ObjectName('O', 1)), "Сігма");
}

// With the file time an hour old, the first lookup reads the table. The 100 lookups after it cycle
// through records 1, 2, 3 (1 + i % 3) and must not raise the read counter.
TEST_F(DirectoryLookupTest, RepeatedLookupsReadTheTableOnce) {
    // Make the table's time lie in the past, as for a table not just written.
    std::filesystem::last_write_time(r.dir.file("org.dbf"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    r.ans->ObjectName('O', 1);
    const auto reads = r.ans->Tables().Reads();
    for (int i = 0; i < 100; ++i) r.ans->ObjectName('O', 1 + i % 3);
    EXPECT_EQ(r.ans->Tables().Reads(), reads);
}

TEST(DirectoryTableFieldTest, DoublesIntegersAndReferences) {
    test::Registry r;
    // Each line of the description declares a column; the last item is the type letter, X for
    // PRICE and C for NET.
    r.dir.write("FORM/pdef.txt", "R Price,60,>,PRICE,X\r\nR Net,60,>,NET,C\r\n");
    MakeTable(r.dir.file("org.dbf"), {{"NAME", 'C', 10}}, {{Padded("one", 10)}, {Padded("two", 10)}});
    MakeTable(r.dir.file("sums.dbf"),
              {{"SUMA", 'C', 8}, {"PRICE", 'C', 8}, {"NET", 'C', 8}, {"TEXT8", 'C', 8}, {"NUM", 'N', 8, 2},
               {"W2", 'C', 2}, {"I4", 'C', 4}, {"REF3", 'C', 3}, {"REF5", 'C', 5}, {"REF4", 'C', 4}},
              {{test::DoubleBytes(0.1), test::DoubleBytes(123.45), test::DoubleBytes(2.0), "ABCDEFGH", "   12.70",
                test::U16(65535), test::I32(-5), "O" + test::U16(2), "O" + test::I32(1), "O" + test::U16(1) + "x"}});
    // Only P names pdef.txt, so the X declaration applies to sums.dbf looked up through the
    // registry and not to a copy of it.
    r.Write({DirectoryEntry::Make("O", "org", DirectoryType::Simple, "org", "", {1}),
             DirectoryEntry::Make("P", "sums", DirectoryType::Pluggable, "sums", "pdef.txt", {4})});
    ASSERT_TRUE(r.ans->LoadRegistry());
    TANS& ans = *r.ans;

    const struct {
        const char* field;
        const char* expected;
    } fields[] = {
        {"SUMA", "0.1"},       // a SUM... name is a double whatever its bytes
        {"PRICE", "123.45"},   // declared "X" by the description of its directory
        {"NET", "2"},          // not declared, but holds a zero byte
        {"TEXT8", "ABCDEFGH"}, // eight printable bytes are text
        {"NUM", "   12.70"},
        {"NOSUCH", ""},
    };
    // The table has a single record, so record 2 below gives "". A path leading out of the folder
    // with "..\\" also gives "".
    for (const auto& f : fields) EXPECT_EQ(ans.TableField("sums.dbf", f.field, 1), f.expected) << f.field;
    EXPECT_EQ(ans.TableField("SUMS.DBF", "SUMA", 2), "");
    EXPECT_EQ(ans.TableField("..\\sums.dbf", "SUMA", 1), "");

    // A table outside the registry, its fields declared by the caller.
    std::filesystem::copy_file(r.dir.file("sums.dbf"), r.dir.file("copy.dbf"));
    // copy.dbf is not in the registry, so PRICE has no declaration and its double bytes are not
    // decoded. Passing the same column as a caller-made description then decodes them to "123.45".
    EXPECT_NE(ans.TableField("copy.dbf", "PRICE", 1), "123.45");
    DirectoryDescription declared;
    declared.columns.push_back(ColDef{"PRICE", "p", 60, ColumnAlign::Right, 'X'});
    EXPECT_EQ(ans.TableField("copy.dbf", "PRICE", 1, &declared), "123.45");

    // TableInteger reads a 2-byte column as unsigned (65535) and a 4-byte one as signed (-5). It
    // takes the whole part of numeric text ("   12.70" gives 12) and gives 0 for plain text.
    EXPECT_EQ(ans.TableInteger("sums.dbf", "W2", 1), 65535);
    EXPECT_EQ(ans.TableInteger("sums.dbf", "I4", 1), -5);
    EXPECT_EQ(ans.TableInteger("sums.dbf", "NUM", 1), 12);
    EXPECT_EQ(ans.TableInteger("sums.dbf", "TEXT8", 1), 0);
    // A reference is a directory code followed by a 2- or 4-byte object number. REF3 ("O" + 2)
    // finds "two" and REF5 ("O" + 1) finds "one". REF4 is four bytes long, fits neither form and
    // gives "".
    EXPECT_EQ(ans.ReferencedObjectField("sums.dbf", "REF3", 1, "NAME"), Padded("two", 10));
    EXPECT_EQ(ans.ReferencedObjectField("sums.dbf", "REF5", 1, "NAME"), Padded("one", 10));
    EXPECT_EQ(ans.ReferencedObjectField("sums.dbf", "REF4", 1, "NAME"), "");
}

// Paths are trimmed and upper-cased, and .DBF is added unless already present. |M and |Y become
// the two-digit month and year, so 2004, 3 yields KL0304. |S7;5;4 means counter 7, start 5, width
// 4. An existing matching file is used as found, doc0003.dbf ahead of DOC0012.DBF. Only when none
// exists and a counter is given is a new number drawn.
TEST(DirectoryPathTest, ResolveTablePath) {
    test::TempDir dir;
    dir.write("DOC0012.DBF", "");
    dir.write("doc0003.dbf", "");
    int draws = 0;
    // The callback must be asked for counter "7" and hands back the start value, so the new name
    // gets 0005.
    auto counter = [&](const std::string& name, long long initial) -> std::optional<long long> {
        ++draws;
        EXPECT_EQ(name, "7");
        return initial;
    };
    const struct {
        const char* path;
        bool withCounter;
        std::optional<std::string> expected;
    } cases[] = {
        {"org", false, "ORG.DBF"},
        {" spr\\kl|M|Y ", false, "SPR\\KL0304.DBF"},
        {"a.b", false, "A.B.DBF"},
        {"x.dbf", false, "X.DBF"},
        {"doc|S7;5;4.dbf", false, "doc0003.dbf"},  // an existing file, first in name order
        {"new|S7;5;4.dbf", true, "NEW0005.DBF"},   // a new value of counter 7
        {"new|S7;5;4.dbf", false, std::nullopt},   // no counter: no made-up name
        {"new|S7;x;4.dbf", true, std::nullopt},    // malformed
        {"   ", false, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new source is made for each case; an empty Counter means no counter is available.
        FolderSequenceSource seq(dir.str(), Lang::Ukrainian, c.withCounter ? counter : FolderSequenceSource::Counter{});
        EXPECT_EQ(ResolveTablePath(c.path, 2004, 3, &seq), c.expected) << c.path;
    }
    // Only the NEW case with a counter draws. The malformed pattern is refused before any draw.
    EXPECT_EQ(draws, 1);

    // Parent-relative and drive-absolute names are refused. A name differing only in case is found
    // and returned with the file's own spelling.
    EXPECT_FALSE(TableFileInFolder("..\\x.dbf", dir.str()));
    EXPECT_FALSE(TableFileInFolder("C:\\X.DBF", dir.str()));
    EXPECT_EQ(TableFileInFolder("DOC0003.DBF", dir.str()), dir.file("doc0003.dbf"));
}

// A lookup or TableFile on a pattern with a counter part must not consume a counter value. Only
// TableFileForCreate draws one, here start 1 and width 3, giving T001.DBF.
TEST(DirectoryPathTest, LookupsNeverDrawCounterValues) {
    test::Registry r;
    int draws = 0;
    r.ans->SetCounter([&](const std::string&, long long initial) -> std::optional<long long> {
        ++draws;
        return initial;
    });
    r.Write({DirectoryEntry::Make("S", "s", DirectoryType::Pluggable, "T|S9;1;3.", "", {1})});
    ASSERT_TRUE(r.ans->LoadRegistry());
    const DirectoryEntry e = *r.ans->FindDirectory('S');
    EXPECT_EQ(r.ans->ObjectName('S', 1), "");
    EXPECT_FALSE(r.ans->TableFile(e));
    EXPECT_EQ(draws, 0);
    const auto created = r.ans->TableFileForCreate(e);
    ASSERT_TRUE(created);
    EXPECT_EQ(std::filesystem::path(*created).filename(), "T001.DBF");
    EXPECT_EQ(draws, 1);
}

} // namespace
} // namespace srw
