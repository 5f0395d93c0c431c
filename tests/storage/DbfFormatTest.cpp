// The bytes Tdbf writes and the rules of its fields.

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "StorageTestUtil.h"
#include "storage/ImageBuffer.h"
#include "storage/RecordScrambler.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::AppendBytes;
using test::AppendText;
using test::ReadAll;
using test::TempDir;

// NAME C(10), QTY N(8,2), DT D(8), SUM C(8) holding a double.
void AddSampleFields(Tdbf& t) {
    // The name is given in lower case, but SampleHeader expects it stored as "NAME".
    ASSERT_TRUE(t.AddField("name", 'C', 0, 10));
    ASSERT_TRUE(t.AddField("QTY", 'N', 2, 8));
    ASSERT_TRUE(t.AddField("DT", 'D', 0, 8));
    ASSERT_TRUE(t.AddField("SUM", 'C', 0, 8));
}

// Builds the expected header. It has 0x03 at byte 0, today's date as three bytes, and the record
// count in little-endian order, with only its low two bytes set here. Then come the header length
// 161 = 32 + 4*32 + 1 and the record length 35 = 1 + 10 + 8 + 8 + 8. After the zero-filled rest of
// the 32 bytes follow one descriptor per field and the 0x0D terminator.
std::vector<std::uint8_t> SampleHeader(std::uint32_t count) {
    std::uint8_t y, m, d;
    test::TodayBytes(y, m, d);
    std::vector<std::uint8_t> b;
    AppendBytes(b, {0x03, y, m, d, int(count & 0xFF), int((count >> 8) & 0xFF), 0, 0, 161, 0, 35, 0});
    b.resize(32, 0);
    // Each 32-byte descriptor holds the name at byte 0, the type at 11, the field's offset within
    // the record data at 12, the length at 16 and the decimals at 17. The offsets here are 0, 10,
    // 18 and 26, not counting the flag byte.
    auto field = [&](const char* name, char type, int offset, int len, int dec) {
        std::vector<std::uint8_t> f(32, 0);
        std::memcpy(f.data(), name, std::strlen(name));
        f[11] = static_cast<std::uint8_t>(type);
        f[12] = static_cast<std::uint8_t>(offset);
        f[16] = static_cast<std::uint8_t>(len);
        f[17] = static_cast<std::uint8_t>(dec);
        b.insert(b.end(), f.begin(), f.end());
    };
    field("NAME", 'C', 0, 10, 0);
    field("QTY", 'N', 10, 8, 2);
    field("DT", 'D', 18, 8, 0);
    field("SUM", 'C', 26, 8, 0);
    b.push_back(0x0D);
    return b;
}

// Expected bytes of one record: the flag byte, then NAME as 0xF6 plus "van" padded with spaces to
// 10. QTY follows right-aligned, then the date as text, then SUM as the raw 8 bytes of the double
// in this machine's byte order.
std::vector<std::uint8_t> SampleRecord(char flag) {
    std::vector<std::uint8_t> r;
    r.push_back(static_cast<std::uint8_t>(flag));
    AppendBytes(r, {0xF6});  // DOS "І"
    AppendText(r, "van     ");
    AppendBytes(r, {0x20});
    AppendText(r, "   12.50");
    AppendText(r, "20050301");
    const double sum = 1234.56;
    std::uint8_t raw[8];
    std::memcpy(raw, &sum, 8);
    r.insert(r.end(), raw, raw + 8);
    return r;
}

// Names are given in lower case and QTY with a decimal comma. The expected record shows they
// resolve to NAME and QTY, and that "12,5" is stored as "   12.50".
void FillSample(Tdbf& t) {
    t.ClearBuffer();
    t.SetField("name", "\xF6van");
    t.SetField("qty", "12,5");
    t.SetField("dt", "20050301");
    t.SetDouble("SUM", 1234.56);
}

TEST(DbfFormat, NewEmptyTableIsHeaderDescriptorsTerminatorAndEndMark) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "new.dbf");
    AddSampleFields(t);
    ASSERT_TRUE(t.CreateFile());
    t.Close();
    // A new table is just the header with count 0 followed by the 0x1A end mark.
    auto expected = SampleHeader(0);
    expected.push_back(0x1A);
    EXPECT_EQ(ReadAll(dir / "new.dbf"), expected);
}

TEST(DbfFormat, OneAppendedRecordWithCharNumberDateAndDouble) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "one.dbf");
    AddSampleFields(t);
    ASSERT_TRUE(t.CreateFile());
    FillSample(t);
    ASSERT_TRUE(t.Append());
    EXPECT_FALSE(t.Error());
    t.Close();

    auto expected = SampleHeader(1);
    auto rec = SampleRecord(' ');
    expected.insert(expected.end(), rec.begin(), rec.end());
    expected.push_back(0x1A);
    EXPECT_EQ(ReadAll(dir / "one.dbf"), expected);

    Tdbf r;
    r.SetFileName(dir / "ONE.DBF");  // found whatever the case
    ASSERT_TRUE(r.OpenRead());
    ASSERT_TRUE(r.ReadNext());
    EXPECT_EQ(r.GetField("NAME"), "\xF6van      ");
    EXPECT_EQ(r.GetField("Qty"), "   12.50");
    // GetValue formats the double in SUM as text. For an unknown name it returns the name itself,
    // as the NOSUCH line expects.
    EXPECT_EQ(r.GetValue("sum"), "1234.56");
    EXPECT_EQ(r.GetDate("DT"), Date(2005, 3, 1));
    EXPECT_EQ(r.GetValue("NOSUCH"), "NOSUCH");
    EXPECT_FALSE(r.ReadNext());
    EXPECT_FALSE(r.Error());
}

TEST(DbfFormat, DeleteAndRecallTouchOnlyTheFlag) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "del.dbf");
    AddSampleFields(t);
    ASSERT_TRUE(t.CreateFile());
    for (int i = 0; i < 3; ++i) {
        FillSample(t);
        ASSERT_TRUE(t.Append());
    }
    // Deleting record 3 and then recalling it leaves the flags ' ', '*', ' ' and every other byte
    // unchanged.
    ASSERT_TRUE(t.DeleteRecord(2));
    ASSERT_TRUE(t.DeleteRecord(3));
    ASSERT_TRUE(t.RecallRecord(3));
    t.Close();

    auto expected = SampleHeader(3);
    for (char flag : {' ', '*', ' '}) {
        auto rec = SampleRecord(flag);
        expected.insert(expected.end(), rec.begin(), rec.end());
    }
    expected.push_back(0x1A);
    EXPECT_EQ(ReadAll(dir / "del.dbf"), expected);

    // Writing a deleted record makes it live again.
    Tdbf w;
    w.SetFileName(dir / "del.dbf");
    ASSERT_TRUE(w.OpenWrite());
    // Go(2) is repeated before WriteCurrent and the second ReadNext, because each ReadNext moves
    // past record 2.
    ASSERT_TRUE(w.Go(2));
    ASSERT_TRUE(w.ReadNext());
    EXPECT_TRUE(w.IsDeleted());
    ASSERT_TRUE(w.Go(2));
    ASSERT_TRUE(w.WriteCurrent());
    ASSERT_TRUE(w.Go(2));
    ASSERT_TRUE(w.ReadNext());
    EXPECT_FALSE(w.IsDeleted());
}

TEST(DbfFormat, RecordsPastATooSmallHeaderCountAreReadUpToTheEndMark) {
    TempDir dir;
    // The header's count of 1 is smaller than the three records stored. Reading must go by the end
    // mark, report no problem and leave the bytes untouched.
    auto bytes = SampleHeader(1);  // says one record, holds three
    for (int i = 0; i < 3; ++i) {
        auto rec = SampleRecord(' ');
        // Byte 2 is the second byte of NAME, since byte 0 is the flag and byte 1 is 0xF6.
        // GetField("NAME")[1] therefore shows which record was read.
        rec[2] = static_cast<std::uint8_t>('a' + i);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    bytes.push_back(0x1A);
    test::WriteAll(dir / "short.dbf", bytes);

    Tdbf t;
    t.SetFileName(dir / "short.dbf");
    ASSERT_TRUE(t.OpenRead());
    EXPECT_EQ(t.Problem(), DbfProblem::None);
    std::string seen;
    while (t.ReadNext()) seen += t.GetField("NAME")[1];
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(t.RecordNumber(), 3);
    EXPECT_FALSE(t.Error());
    EXPECT_EQ(ReadAll(dir / "short.dbf"), bytes);  // reading changes nothing
}

// Each case names a field, the text passed to SetField, and the raw bytes expected afterwards.
struct SetFieldCase {
    const char* field;
    const char* text;
    const char* stored;  // nullptr: refused, error flag set, old value kept
};

class DbfSetField : public ::testing::TestWithParam<SetFieldCase> {};

TEST_P(DbfSetField, FormatsToTheFieldOrRefuses) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "f.dbf");
    ASSERT_TRUE(t.AddField("C5", 'C', 0, 5));
    ASSERT_TRUE(t.AddField("N8", 'N', 0, 8));
    ASSERT_TRUE(t.AddField("N82", 'N', 2, 8));
    ASSERT_TRUE(t.AddField("D", 'D', 0, 8));
    ASSERT_TRUE(t.CreateFile());
    t.ClearBuffer();
    const auto& c = GetParam();
    // The raw value before SetField, used to check that a refused text leaves the field as it was.
    const std::string before = t.GetRaw(c.field);
    t.SetField(c.field, c.text);
    if (c.stored) {
        EXPECT_EQ(t.GetRaw(c.field), c.stored);
        EXPECT_FALSE(t.Error());
    } else {
        EXPECT_EQ(t.GetRaw(c.field), before);
        EXPECT_TRUE(t.Error());
    }
}

// C5 pads with spaces or cuts to 5. N8 right-aligns, turns empty into 0 and refuses "1234567890"
// as too wide. N82 drops the space, takes the comma and pads to two decimals, while "123456.5"
// would need "123456.50", 9 characters, and is refused. D stores 19000101 and empty text as blanks
// and keeps 20240229.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfSetField,
    ::testing::Values(SetFieldCase{"C5", "ab", "ab   "}, SetFieldCase{"c5", "abcdefg", "abcde"},
                      SetFieldCase{"N8", "12345678", "12345678"}, SetFieldCase{"N8", " -42 ", "     -42"},
                      SetFieldCase{"N8", "", "       0"}, SetFieldCase{"N8", "1234567890", nullptr},
                      SetFieldCase{"N82", "1 234,5", " 1234.50"}, SetFieldCase{"N82", "7", "    7.00"},
                      SetFieldCase{"N82", "123456.5", nullptr}, SetFieldCase{"D", "19000101", "        "},
                      SetFieldCase{"D", "", "        "}, SetFieldCase{"D", "20240229", "20240229"}));

TEST(DbfFormat, UnknownFieldsAreIgnoredAndGetFieldStopsAtZero) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "u.dbf");
    ASSERT_TRUE(t.AddField("CODE", 'C', 0, 8));
    ASSERT_TRUE(t.AddField("SUMMA", 'C', 0, 8));
    ASSERT_TRUE(t.CreateFile());
    t.ClearBuffer();
    const auto before = t.Buffer();
    // Unknown names and index 7, beyond the two fields, leave the buffer unchanged.
    t.SetField("NOPE", "x");
    t.SetRaw("NOPE", "x");
    t.SetField(7, "x");
    EXPECT_EQ(t.Buffer(), before);
    EXPECT_EQ(t.GetDescriptor("NOPE"), DbfLayout::Descriptor{});

    t.SetRaw("CODE", std::string("ab\0cdefg", 8));
    EXPECT_EQ(t.GetField("CODE"), "ab");
    // A zero byte makes an 8-byte field a double even without the SUM name.
    const double twoAndHalf = 2.5;
    t.SetRaw("CODE", std::string(reinterpret_cast<const char*>(&twoAndHalf), 8));
    // On a little-endian machine the low bytes of 2.5 are zero. GetField therefore stops at the
    // first byte and returns an empty string, while GetValue reads the field as a double.
    EXPECT_EQ(t.GetField("CODE"), "");
    EXPECT_EQ(t.GetValue("CODE"), "2.5");
    t.SetDouble("SUMMA", -0.5);
    EXPECT_EQ(t.GetValue("summa"), "-0.5");
    t.SetField("CODE", "ABCDEFGH");
    // Once CODE holds text with no zero byte, GetValue returns that text.
    EXPECT_EQ(t.GetValue("CODE"), "ABCDEFGH");
}

TEST(DbfFormat, PositionsOutsideTheRecordsAreRefused) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "g.dbf");
    ASSERT_TRUE(t.AddField("A", 'C', 0, 4));
    ASSERT_TRUE(t.CreateFile());
    for (const char* v : {"one", "two"}) {
        t.SetField("A", v);
        ASSERT_TRUE(t.Append());
    }
    // With two records Go accepts 1 through 3, where 3 is the position after the last record, and
    // refuses 0, -5 and 4. ClearError runs each round, so Error reflects only that case.
    struct { std::int64_t n; bool ok; } cases[] = {{0, false}, {-5, false}, {1, true}, {3, true}, {4, false}};
    for (auto c : cases) {
        t.ClearError();
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(t.Go(2));
        EXPECT_EQ(t.Go(c.n), c.ok) << c.n;
        EXPECT_EQ(t.Error(), !c.ok) << c.n;
        // After Go(n), RecordNumber reports n - 1, so Go(3) gives 2. A refused Go leaves the 1
        // that Go(2) set.
        EXPECT_EQ(t.RecordNumber(), c.ok ? c.n - 1 : 1) << c.n;
    }
    t.ClearError();
    // DeleteRecord and RecallRecord take record numbers 1..count, so 0, 3 and -1 are refused.
    EXPECT_FALSE(t.DeleteRecord(0));
    EXPECT_FALSE(t.DeleteRecord(3));
    EXPECT_FALSE(t.RecallRecord(-1));
    ASSERT_TRUE(t.Go(3));
    EXPECT_FALSE(t.WriteCurrent());  // past the last record: that is an append
    t.Close();

    Tdbf r;
    r.SetFileName(dir / "g.dbf");
    ASSERT_TRUE(r.OpenRead());
    // The refused calls must not change the file: it still has two records, and the first is live
    // with "one " padded to 4.
    EXPECT_EQ(r.RecordCount(), 2);
    ASSERT_TRUE(r.ReadNext());
    EXPECT_FALSE(r.IsDeleted());
    EXPECT_EQ(r.GetField("A"), "one ");
}

TEST(DbfFormat, ScrambledDataRoundTripsAndLeavesTheFlagAlone) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "s.dbf");
    ASSERT_TRUE(t.AddField("LOGIN", 'C', 0, 12));
    ASSERT_TRUE(t.CreateFile());
    t.SetScrambled(true);
    for (const char* v : {"admin", "admin"}) {
        t.ClearBuffer();
        t.SetField("LOGIN", v);
        ASSERT_TRUE(t.Append());
    }
    ASSERT_TRUE(t.DeleteRecord(2));
    t.Close();

    auto bytes = ReadAll(dir / "s.dbf");
    // There is one descriptor, so data starts at 32 + 32 + 1 = 65. Each record is 1 flag byte plus
    // 12 data bytes, so the second starts at 78.
    const std::size_t first = 32 + 32 + 1, second = first + 13;
    EXPECT_EQ(bytes[first], ' ');
    EXPECT_EQ(bytes[second], '*');
    std::string raw1(bytes.begin() + first + 1, bytes.begin() + first + 13);
    std::string raw2(bytes.begin() + second + 1, bytes.begin() + second + 13);
    EXPECT_EQ(raw1.find("admin"), std::string::npos);
    EXPECT_NE(raw1, raw2);  // the generator starts at the record number
    std::vector<std::uint8_t> plain(raw1.begin(), raw1.end());
    // Unscrambling with record number 1 recovers the first record's plain bytes. The flag byte is
    // left out because it is stored unscrambled.
    RecordScrambler::Unscramble(plain.data(), plain.size(), 1);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "admin       ");

    Tdbf r;
    r.SetFileName(dir / "s.dbf");
    r.SetScrambled(true);
    ASSERT_TRUE(r.OpenRead());
    ASSERT_TRUE(r.ReadNext());
    EXPECT_EQ(r.GetField("LOGIN"), "admin       ");
    ASSERT_TRUE(r.ReadNext());
    EXPECT_TRUE(r.IsDeleted());
    EXPECT_EQ(r.GetField("LOGIN"), "admin       ");
    std::vector<std::uint8_t> rawRec(13);
    ASSERT_TRUE(r.Go(1));
    // ReadNextRaw copies the record as stored, still scrambled, while the handle's field buffer
    // holds the unscrambled text.
    ASSERT_TRUE(r.ReadNextRaw(rawRec.data()));
    EXPECT_EQ(std::string(rawRec.begin() + 1, rawRec.end()), raw1);
    EXPECT_EQ(r.GetField("LOGIN"), "admin       ");  // the handle's buffer is plain
}

TEST(DbfFormat, MemoryModeReadsWhatFileModeReads) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "m.dbf");
    ASSERT_TRUE(t.AddField("N", 'N', 0, 6));
    ASSERT_TRUE(t.CreateFile());
    ASSERT_TRUE(t.LockHeader());
    // The records hold 1..5000, so each pass must sum to 5000*5001/2 = 12502500.
    for (int i = 1; i <= 5000; ++i) {
        t.SetField("N", std::to_string(i));
        ASSERT_TRUE(t.Append());
    }
    ASSERT_TRUE(t.UnlockHeader());
    t.Close();
    for (bool memory : {false, true}) {
        Tdbf r;
        r.SetFileName(dir / "m.dbf");
        ASSERT_TRUE(r.OpenWrite());
        if (memory) {
            // LoadAll puts the handle into memory mode. Without it, the same handle reads from the
            // file.
            ASSERT_TRUE(r.LoadAll());
        }
        EXPECT_EQ(r.MemoryMode(), memory);
        long sum = 0;
        while (r.ReadNext()) sum += std::stol(r.GetField("N"));
        EXPECT_EQ(sum, 5000L * 5001 / 2);
        ASSERT_TRUE(r.Go(4999));
        ASSERT_TRUE(r.ReadNext());
        EXPECT_EQ(r.GetField("N"), "  4999");
        // Writes reach the file and the image alike.
        r.SetField("N", "-1");
        ASSERT_TRUE(r.Go(4999));
        ASSERT_TRUE(r.WriteCurrent());
        ASSERT_TRUE(r.Go(4999));
        ASSERT_TRUE(r.ReadNext());
        EXPECT_EQ(r.GetField("N"), "    -1");
        // Restoring 4999 returns the file to its first state, so the memory-mode pass sums to the
        // same total.
        r.SetField("N", "4999");
        ASSERT_TRUE(r.Go(4999));
        ASSERT_TRUE(r.WriteCurrent());
    }
}

// The image's memory handed from one table to the next: a mapping large
// enough is kept, and the next table reads its own records, never the
// previous table's left in it.
TEST(DbfFormat, ImageMemoryHandedOnReadsTheNextTableWhole) {
    TempDir dir;
    const auto write = [&](const std::string& name, int records, int from) {
        Tdbf t;
        t.SetFileName(dir / name);
        ASSERT_TRUE(t.AddField("N", 'N', 0, 6));
        // A record is 1 + 6 + 90 = 97 bytes, so 25000 records take 2425000 bytes and 30000 take
        // 2910000.
        ASSERT_TRUE(t.AddField("PAD", 'C', 0, 90));   // about 2.5 MB for 25 000 records: a mapped image
        ASSERT_TRUE(t.CreateFile());
        ASSERT_TRUE(t.LockHeader());
        for (int i = 0; i < records; ++i) {
            t.SetField("N", std::to_string(from + i));
            ASSERT_TRUE(t.Append());
        }
        ASSERT_TRUE(t.UnlockHeader());
    };
    write("big.dbf", 30000, 0);
    write("small.dbf", 25000, 100000);

    ImageBuffer memory;
    for (const auto& [name, count, first] :
         {std::tuple{"big.dbf", 30000, 0}, std::tuple{"small.dbf", 25000, 100000}, std::tuple{"big.dbf", 30000, 0}}) {
        SCOPED_TRACE(name);
        Tdbf r;
        r.SetFileName(dir / name);
        ASSERT_TRUE(r.OpenRead());
        // The previous iteration's memory is handed over before LoadAll. It is taken back after
        // reading, which also ends memory mode.
        r.AdoptImageMemory(std::move(memory));
        ASSERT_TRUE(r.LoadAll());
        int n = 0;
        long sum = 0;
        while (r.ReadNext()) {
            ++n;
            sum += std::stol(r.GetField("N"));
        }
        EXPECT_EQ(n, count);
        // count records numbered from first sum to count*first + count*(count-1)/2. For small.dbf
        // that is 2500000000 + 312487500 = 2812487500.
        EXPECT_EQ(sum, static_cast<long>(count) * first + static_cast<long>(count) * (count - 1) / 2);
        memory = r.TakeImageMemory();
        EXPECT_FALSE(r.MemoryMode());
        r.Close();
    }

    // The mapping itself is kept when it is large enough.
    ImageBuffer b;
    // Allocating 3 MB after 5 MB keeps the same mapping and data pointer, and size reports the new
    // 3 MB.
    ASSERT_TRUE(b.Allocate(5u << 20));
    const std::uint8_t* first = b.data();
    ASSERT_TRUE(b.Allocate(3u << 20));
    EXPECT_EQ(b.data(), first);
    EXPECT_EQ(b.size(), 3u << 20);
}

TEST(DbfFormat, EmptyingWithSetRecordCountCutsTheFile) {
    TempDir dir;
    Tdbf t;
    t.SetFileName(dir / "e.dbf");
    ASSERT_TRUE(t.AddField("A", 'C', 0, 3));
    ASSERT_TRUE(t.CreateFile());
    t.SetField("A", "x");
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.Append());
    // SetRecordCount(0) drops both records. The file shrinks to the 65 header bytes plus the end
    // mark, and byte 4, the low count byte, becomes 0.
    t.SetRecordCount(0);
    t.Close();
    auto bytes = ReadAll(dir / "e.dbf");
    ASSERT_EQ(bytes.size(), 65u + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    EXPECT_EQ(bytes[4], 0);
}

} // namespace
} // namespace srw
