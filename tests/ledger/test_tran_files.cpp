// Journal files: names, the three layouts byte for byte, the closed-month set.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "test_tran_fixture.h"

namespace srw::test {
namespace {

// Returns the whole file as raw bytes, or an empty string if it cannot be opened.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A transaction with every field set to a value that shows where it lands.
tranz EveryField() {
    // Every field gets a distinct value, so a field written at the wrong offset or with the wrong
    // byte order changes the compared bytes.
    tranz t;
    t.SetDay(5);
    t.SetDebit(ParseCode("301/1"));
    t.SetDebitLetter('A');
    t.SetDebitObject(7);
    t.SetCredit(ParseCode("70"));
    t.SetCreditLetter(' ');
    t.SetCreditObject(0);
    t.SetTask('0');
    t.SetItem('A');
    t.SetNumOp(42);
    t.SetSum(1234.5);
    t.SetQuantity(2.0);
    t.SetDoc("12");
    t.SetWorkshop(3);
    t.SetDebitLetter2('B');
    t.SetDebitObject2(0x0102);
    t.SetCreditLetter2('C');
    t.SetCreditObject2(0x0304);
    t.SetExtra(tranz::kDd1, {'D', 0x01020304});
    t.SetExtra(tranz::kDd2, {'E', 5});
    t.SetExtra(tranz::kDc1, {'F', 6});
    t.SetExtra(tranz::kDc2, {'G', 7});
    t.SetQuantity2(3.0);
    t.SetSum2(4.5);
    return t;
}

// The same record written out by hand from the layout table.
const std::string kEveryFieldBytes = std::string("\x05" "301" "1  " "A" "\x07\x00" "70 " "   " " " "\x00\x00" "0" "A"
                                                 "\x2A\x00", 23) +
                                     std::string("\x00\x00\x00\x00\x00\x4A\x93\x40", 8) +  // 1234.5
                                     std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8) +  // 2.0
                                     "12    " + std::string("\x03" "B\x02\x01" "C\x04\x03", 7) +
                                     std::string("D\x04\x03\x02\x01" "E\x05\x00\x00\x00" "F\x06\x00\x00\x00"
                                                 "G\x07\x00\x00\x00", 20) +
                                     std::string("\x00\x00\x00\x00\x00\x00\x08\x40", 8) +  // 3.0
                                     std::string("\x00\x00\x00\x00\x00\x00\x12\x40", 8);   // 4.5

// recordLength counts the deletion flag byte. emptySize is the size of a journal with no records:
// header plus the end mark.
struct LayoutCase {
    int version;
    const char* fixture;
    std::size_t emptySize;
    int recordLength;
};

class JournalLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(JournalLayout, NewMonthJournalIsByteExactAndKeepsItsLayout) {
    const LayoutCase c = GetParam();
    // The hand-built bytes must be exactly one full record and must equal the bytes of EveryField,
    // before any layout is compared against them.
    ASSERT_EQ(kEveryFieldBytes.size(), tranz::kSize);
    ASSERT_EQ(EveryField().bytes, tranz::FromData(reinterpret_cast<const std::uint8_t*>(kEveryFieldBytes.data()), 88).bytes);
    EXPECT_EQ(JournalRecordLength(c.version), c.recordLength);

    // An empty journal as the engine creates it (date bytes 1-3 aside).
    JournalFolder f;
    {
        Tdbf t;
        t.SetFileName(f.Path("bk_03_05.dbf"));
        AddJournalFields(t, c.version);
        ASSERT_TRUE(t.CreateFile());
    }
    std::string made = ReadBytes(f.Path("bk_03_05.dbf"));
    std::string fixture = ReadBytes(std::string(SRW_TEST_DATA_DIR) + "/ledger/tran/" + c.fixture);
    ASSERT_EQ(made.size(), c.emptySize);
    ASSERT_EQ(fixture.size(), c.emptySize);
    // Bytes 1-3 hold the creation date, so they are taken from the fixture before comparing.
    made.replace(1, 3, fixture.substr(1, 3));
    EXPECT_EQ(made, fixture);

    // The first WriteTran of a month makes the journal in the layout of the
    // settings; a record holds the first record length - 1 bytes.
    std::filesystem::remove(f.Path("bk_03_05.dbf"));
    ASSERT_TRUE(f.Write({EveryField()}, 3, c.version));
    const std::string file = ReadBytes(f.Path("bk_03_05.dbf"));
    // An empty file is header plus one end-mark byte, so the header is emptySize - 1 bytes. For
    // version 0 this is 513.
    const std::size_t headerLength = c.emptySize - 1;
    ASSERT_EQ(file.size(), c.emptySize + c.recordLength);
    // Bytes 4-7 hold the record count, little-endian, now 1.
    EXPECT_EQ(file.substr(4, 4), std::string("\x01\x00\x00\x00", 4));
    // The record is the ' ' flag followed by the first recordLength - 1 bytes of the full record:
    // 45 for version 0, 46 for version 1, and all 88 for version 2.
    EXPECT_EQ(file.substr(headerLength, c.recordLength),
              " " + kEveryFieldBytes.substr(0, static_cast<std::size_t>(c.recordLength - 1)));
    EXPECT_EQ(file.back(), '\x1A');

    // A later append with another version setting keeps the file's layout,
    // and reading gives zeros for the fields the file lacks.
    ASSERT_TRUE(f.Write({EveryField()}, 3, 2));
    EXPECT_EQ(f.Size("bk_03_05.dbf"), c.emptySize + 2 * c.recordLength);
    TTran tt(f.Env(3, 2));
    ASSERT_TRUE(tt.Read());
    ASSERT_EQ(tt.Count(), 2);
    std::string expected = kEveryFieldBytes.substr(0, static_cast<std::size_t>(c.recordLength - 1));
    expected.resize(tranz::kSize, '\0');
    for (const auto& e : tt.Entries())
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.rec.data()), tranz::kSize), expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, JournalLayout,
                         ::testing::Values(LayoutCase{0, "empty_v0.dbf", 514, 46}, LayoutCase{1, "empty_v1.dbf", 546, 47},
                                           LayoutCase{2, "empty_v2.dbf", 994, 89}));

// Journals are named prefix_MM_YY with a two-digit year: bk for Accounting, uk for Second. The
// rests file is m plus the letter plus the two-digit env.year. Operation files go to operFolder as
// op plus letter plus MM_YY, and a DOS letter above 0x7F appears in the name as UTF-8.
TEST(JournalFileNames, BuiltFromFolderYearAndMonth) {
    JournalEnv env;
    env.tranFolder = "data/";
    env.operFolder = "ops/";
    env.year = 2005;
    EXPECT_EQ(JournalFileName(env, JournalKind::Accounting, 2005, 3), "data/bk_03_05.dbf");
    EXPECT_EQ(JournalFileName(env, JournalKind::Second, 1999, 12), "data/uk_12_99.dbf");
    EXPECT_EQ(JournalFileName(env, JournalKind::Accounting, 2015, 1), "data/bk_01_15.dbf");
    EXPECT_EQ(RestsFileName(env, 'A'), "data/mA05.dbf");
    EXPECT_EQ(OperFileName(env, 'A', 3, 2005), "ops/opA03_05.dbf");
    EXPECT_EQ(OperFileName(env, 0x80, 3, 2005), "ops/op\xD0\x90" "03_05.dbf");  // DOS "А"
}

// A path separator, dot, NUL or newline as the letter yields no name.
TEST(JournalFileNames, JournalLettersThatAreNoPlainNameAreRefused) {
    JournalEnv env;
    env.operFolder = "ops/";
    for (std::uint8_t letter : {'/', '\\', '.', '\0', '\n'})
        EXPECT_FALSE(OperFileName(env, letter, 3, 2005).has_value()) << int(letter);
}

// Each month is one bit of the closed set in file A, so 1u << 3 closes March only. A missing file
// A for the year, or a month whose bit is not set, such as 16, counts as open.
TEST(MonthIsOpen, ReadsTheClosedSetOfLedgerFileA) {
    JournalFolder f;
    const JournalEnv env = f.Env();
    EXPECT_TRUE(MonthIsOpen(env, 2005, 3)) << "no file A: every month is open";
    f.SetClosedMonths(1u << 3);
    EXPECT_FALSE(MonthIsOpen(env, 2005, 3));
    EXPECT_TRUE(MonthIsOpen(env, 2005, 4));
    EXPECT_TRUE(MonthIsOpen(env, 2006, 3)) << "another year's file A";
    EXPECT_TRUE(MonthIsOpen(env, 2005, 16));

    // A file A that cannot be read proves nothing: the month counts as closed.
    f.dir.write("mA05.dbf", "junk");
    EXPECT_FALSE(MonthIsOpen(env, 2005, 4));
}

} // namespace
} // namespace srw::test
