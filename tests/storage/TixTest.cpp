// Index files: their bytes, when they are trusted, and how they are searched.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "StorageTestUtil.h"
#include "storage/Tix.h"

namespace srw {
namespace {

using test::ReadAll;
using test::TempDir;

// ORG.DBF: NAME C(40), CODE C(4) holding a binary int32.
void MakeOrg(const std::string& path, const std::vector<std::pair<std::string, int>>& rows,
             const std::vector<int>& deleted = {}) {
    // Rows are appended in order and numbered from 1. The numbers in deleted are then marked
    // deleted. ASSERT failures here end only this helper, not the calling test.
    Tdbf t;
    t.SetFileName(path);
    ASSERT_TRUE(t.AddField("NAME", 'C', 0, 40));
    ASSERT_TRUE(t.AddField("CODE", 'C', 0, 4));
    ASSERT_TRUE(t.CreateFile());
    ASSERT_TRUE(t.LockHeader());
    for (const auto& [name, code] : rows) {
        t.ClearBuffer();
        t.SetField("NAME", name);
        t.SetInt32("CODE", code);
        ASSERT_TRUE(t.Append());
    }
    ASSERT_TRUE(t.UnlockHeader());
    for (int n : deleted) ASSERT_TRUE(t.DeleteRecord(n));
}

// An index entry is 36 bytes: the key zero-padded or cut to 32 bytes, followed by the record
// number in host byte order.
std::vector<std::uint8_t> Entry(const std::string& key, std::int32_t record) {
    std::vector<std::uint8_t> e(36, 0);
    std::memcpy(e.data(), key.data(), std::min<std::size_t>(32, key.size()));
    std::memcpy(e.data() + 32, &record, 4);
    return e;
}

// Remembers the progress caption and total, every step, and how many times progress ended; busy
// stays true from start to end.
class RecordingStatus : public StatusSink {
public:
    void ShowStatus(std::string_view) override {}
    void ProgressStart(std::string_view text, std::int64_t total) override { caption = text; this->total = total; busy = true; }
    void ProgressStep(std::int64_t n) override { steps.push_back(n); }
    void ProgressEnd() override { busy = false; ++ended; }
    bool StatusBusy() const override { return busy; }
    std::string caption;
    std::int64_t total = 0;
    std::vector<std::int64_t> steps;
    int ended = 0;
    bool busy = false;
};

// Record 3 is deleted, so the count is 6 while the progress total still counts all 7 records. Keys
// are upper-cased with leading spaces dropped, and equal keys keep record order (2 before 4).
// Names are cut to 32 bytes, so records 6 and 7 get identical keys and sort by record number
// despite differing later.
TEST(Tix, IndexFileBytesAreCountAndSortedEntries) {
    TempDir dir;
    const std::string longName(40, 'z');
    MakeOrg(dir / "org.dbf", {{"beta", 1}, {"  Alpha", 2}, {"gamma", 3}, {"alpha", 4}, {"\xA0\xA1", 5},
                              {longName.substr(0, 33) + "b", 6}, {longName.substr(0, 33) + "a", 7}},
            {3});
    RecordingStatus status;
    Tix ix;
    ix.SetStatus(&status);
    ASSERT_TRUE(ix.OpenIndex(dir / "org.dbf", "name"));
    EXPECT_FALSE(ix.LoadedFromFile());
    EXPECT_TRUE(ix.Saved());
    EXPECT_EQ(status.caption, "Переиндексация ORG.DBF...");
    EXPECT_EQ(status.total, 7);
    EXPECT_EQ(status.ended, 1);

    std::vector<std::uint8_t> expected = {6, 0, 0, 0};
    for (auto e : {Entry("ALPHA", 2), Entry("ALPHA", 4), Entry("BETA", 1), Entry(std::string(32, 'Z'), 6),
                   Entry(std::string(32, 'Z'), 7), Entry("\x80\x81", 5)})
        expected.insert(expected.end(), e.begin(), e.end());
    // The index file is named from the table's base name plus the field name in upper case with an
    // .XSR extension.
    EXPECT_EQ(ReadAll(dir / "orgNAME.XSR"), expected);
}

TEST(Tix, SearchesFindTheFirstMatchAndStepThroughEqualKeys) {
    TempDir dir;
    MakeOrg(dir / "ORG.DBF", {{"KIEV", 1}, {"KHARKIV", 2}, {"KIEV", 3}, {"LVIV", 4}, {"KIEVSKA", 5}});
    Tix ix;
    ASSERT_TRUE(ix.OpenIndex(dir / "org.dbf", "NAME"));
    ASSERT_EQ(ix.EntryCount(), 5);

    EXPECT_TRUE(ix.SeekExact("KIEV"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 1);
    EXPECT_TRUE(ix.NextEqual("KIEV"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 3);
    // The failed NextEqual leaves the cursor on record 3's entry. Fetch then loads it into
    // RecordNumber and advances to KIEVSKA, record 5.
    EXPECT_FALSE(ix.NextEqual("KIEV"));  // KIEVSKA follows
    EXPECT_TRUE(ix.Fetch());
    EXPECT_EQ(ix.RecordNumber(), 3);
    EXPECT_EQ(ix.CurrentRecordNumber(), 5);

    EXPECT_TRUE(ix.SeekPrefix("KI"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 1);
    EXPECT_TRUE(ix.SeekPrefix("KH"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 2);
    EXPECT_FALSE(ix.SeekExact("KI"));
    // A failed SeekExact parks the cursor at EntryCount, past the end, where CurrentRecordNumber
    // is 0 and Fetch fails.
    EXPECT_EQ(ix.Cursor(), ix.EntryCount());
    EXPECT_EQ(ix.CurrentRecordNumber(), 0);
    EXPECT_FALSE(ix.Fetch());
    EXPECT_FALSE(ix.SeekPrefix("kiev"));  // the caller folds
    EXPECT_FALSE(ix.SeekExact("ZZZ"));

    std::vector<int> order;
    ASSERT_TRUE(ix.SeekPrefix(""));
    while (ix.Fetch()) order.push_back(ix.RecordNumber());
    // Sorted order: KHARKIV 2, KIEV 1, KIEV 3, KIEVSKA 5, LVIV 4.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 5, 4}));

    // A field that is not there: the table is open, the index empty.
    Tix none;
    EXPECT_TRUE(none.OpenIndex(dir / "org.dbf", "NOPE"));
    EXPECT_EQ(none.EntryCount(), 0);
    EXPECT_FALSE(none.SeekPrefix(""));
    Tix missing;
    EXPECT_FALSE(missing.OpenIndex(dir / "nothere.dbf", "NAME"));
}

TEST(Tix, BinaryKeysCompareAsDecimalText) {
    TempDir dir;
    MakeOrg(dir / "b.dbf", {{"a", 9}, {"b", 10}, {"c", -1}, {"d", 100}});
    Tix ix;
    ix.SetBinaryKey(true);
    ASSERT_TRUE(ix.OpenWithIndex(dir / "b.dbf", dir / "b1.xsr", 1));
    std::vector<int> order;
    ASSERT_TRUE(ix.SeekPrefix(""));
    while (ix.Fetch()) order.push_back(ix.Table().GetInt32("CODE"));
    // Keys compare as text character by character, so "-1" < "10" < "100" < "9", with '-' sorting
    // before the digits.
    EXPECT_EQ(order, (std::vector<int>{-1, 10, 100, 9}));
    EXPECT_TRUE(ix.SeekExact("10"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 2);
}

// The saved index is made 10 seconds newer than the table so the next open loads it instead of
// rebuilding.
TEST(Tix, IndexFileIsTrustedOnlyWhenNewerAndWhole) {
    TempDir dir;
    const std::string table = dir / "o.dbf", index = dir / "oNAME.XSR";
    MakeOrg(table, {{"B", 1}, {"A", 2}});
    {
        Tix ix;
        ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
        ASSERT_TRUE(ix.Saved());
    }
    test::ShiftMtime(index, 10);
    {
        Tix ix;
        ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
        EXPECT_TRUE(ix.LoadedFromFile());
    }
    struct Case {
        const char* what;
        void (*spoil)(const std::string& index, const std::string& table);
    } cases[] = {
        {"older than the table", [](const std::string& i, const std::string&) { test::ShiftMtime(i, -100); }},
        {"size not 4 + 36n", [](const std::string& i, const std::string&) {
             auto b = ReadAll(i);
             b.push_back(0);
             test::WriteAll(i, b);
             test::ShiftMtime(i, 10);
         }},
        {"count disagrees with size", [](const std::string& i, const std::string&) {
             auto b = ReadAll(i);
             // The count byte claims 3 entries while the file holds 2.
             b[0] = 3;
             test::WriteAll(i, b);
             test::ShiftMtime(i, 10);
         }},
        {"record outside the table", [](const std::string& i, const std::string&) {
             auto b = ReadAll(i);
             // This is the low byte of the first entry's record number; 77 is beyond the table's 2
             // records.
             b[4 + 32] = 77;
             test::WriteAll(i, b);
             test::ShiftMtime(i, 10);
         }},
    };
    // Each spoiled file must be rebuilt and rewritten to 4 + 2 × 36 = 76 bytes, with "A" (record
    // 2) first. The file is then made newer again so the next case starts from a trusted file
    // except for its own damage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(index, table);
        Tix ix;
        ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
        EXPECT_FALSE(ix.LoadedFromFile());
        EXPECT_TRUE(ix.Saved());
        ASSERT_EQ(ix.EntryCount(), 2);
        EXPECT_EQ(ix.Entries()[0].record, 2);
        EXPECT_EQ(ReadAll(index).size(), 4u + 2 * 36);
        test::ShiftMtime(index, 10);
    }
}

// Reads of records fail (after the header was read), on a clock that only
// moves when slept on.
class FailingRecordReads : public FileIo {
public:
    // Reads at or past this offset fail. Tests set it to the 97-byte header length, so the header
    // reads succeed and record reads fail.
    std::int64_t failFrom = INT64_MAX;
    // When set, the first record read runs this callback once instead of failing, clears failFrom,
    // and then reads normally.
    std::function<void()> onRecordRead;
    std::int64_t clock = 0;
    ssize_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) override {
        if (offset >= failFrom) {
            if (onRecordRead) {
                auto f = std::move(onRecordRead);
                onRecordRead = nullptr;
                failFrom = INT64_MAX;
                f();
            } else {
                return -EIO;
            }
        }
        return FileIo::ReadAt(fd, data, size, offset);
    }
    std::int64_t NowMs() override { return clock; }
    void SleepMs(int ms) override { clock += ms; }
};

// A failed read leaves Error set, and a table changed during the build leaves no error. In both
// cases OpenIndex still succeeds but no index file may be written.
TEST(Tix, AnIndexBuiltFromAFailedReadOrAChangingTableIsNotSaved) {
    TempDir dir;
    const std::string table = dir / "o.dbf", index = dir / "oNAME.XSR";
    MakeOrg(table, {{"B", 1}, {"A", 2}});
    {
        FailingRecordReads io;
        io.failFrom = 32 + 2 * 32 + 1;
        Tix ix(io);
        ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
        EXPECT_TRUE(ix.Table().Error());
        EXPECT_FALSE(ix.Saved());
        EXPECT_FALSE(std::filesystem::exists(index));
    }
    {
        FailingRecordReads io;
        io.failFrom = 32 + 2 * 32 + 1;
        io.onRecordRead = [&]() {
            // Another workstation writes to the table while it is being read.
            Tdbf other;
            other.SetFileName(table);
            ASSERT_TRUE(other.OpenWrite());
            ASSERT_TRUE(other.DeleteRecord(1));
            other.Close();
            // Moves the table's modification time forward a second so it differs from what was
            // seen when the build began.
            test::ShiftMtime(table, 1);
        };
        Tix ix(io);
        ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
        EXPECT_FALSE(ix.Table().Error());
        EXPECT_FALSE(ix.Saved());
        EXPECT_FALSE(std::filesystem::exists(index));
    }
}

TEST(Tix, AppendAndIndexAppendsAfterRecordsOthersAdded) {
    TempDir dir;
    const std::string table = dir / "o.dbf";
    MakeOrg(table, {{"B", 1}, {"D", 2}});
    Tix ix;
    ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
    {
        Tdbf other;
        other.SetFileName(table);
        ASSERT_TRUE(other.OpenWrite());
        other.SetField("NAME", "A");
        ASSERT_TRUE(other.Append());
    }
    ix.Table().ClearBuffer();
    ix.Table().SetField("NAME", "c");
    ASSERT_TRUE(ix.AppendAndIndex());
    // Another handle appended record 3 after the index was opened, so AppendAndIndex must append
    // at 4 and index it under the folded key "C".
    EXPECT_EQ(ix.Table().RecordNumber(), 4);  // not 3: that one is the other's
    EXPECT_TRUE(ix.SeekExact("C"));
    EXPECT_EQ(ix.CurrentRecordNumber(), 4);
    ix.Close();

    Tdbf r;
    r.SetFileName(table);
    ASSERT_TRUE(r.OpenRead());
    EXPECT_EQ(r.RecordCount(), 4);
    ASSERT_TRUE(r.Go(3));
    ASSERT_TRUE(r.ReadNext());
    EXPECT_EQ(r.GetField("NAME").substr(0, 1), "A");
}

TEST(Tix, SelectWalksTheRecordsWithTheValue) {
    TempDir dir;
    const std::string table = dir / "o.dbf";
    MakeOrg(table, {{"x", 1}, {"Y", 2}, {"x", 3}, {"XX", 4}, {"X", 5}}, {5});
    Tix ix;
    ASSERT_TRUE(ix.OpenIndex(table, "NAME"));
    // Select looks up the folded key, so both lowercase "x" records match. XX is a different key,
    // and record 5 is deleted. When nothing matches, Select returns false.
    ASSERT_TRUE(ix.Select(table, "NAME", "X"));
    std::vector<int> records;
    while (ix.Fetch()) records.push_back(ix.RecordNumber());
    EXPECT_EQ(records, (std::vector<int>{1, 3}));
    EXPECT_FALSE(ix.Select(table, "NAME", "Q"));
}

} // namespace
} // namespace srw
