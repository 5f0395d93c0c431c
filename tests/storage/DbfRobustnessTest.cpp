// Damaged files, failing disks, and handles that disagree about the count.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "StorageTestUtil.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// A disk that fails on request, and a clock that only moves when slept on.
class FaultyIo : public FileIo {
public:
    // -1 disables the fault. 0 lets the next write through at half its size and then resets to -1.
    // A positive value is counted down by each full write before that happens.
    int shortWriteAfter = -1;  // writes allowed before one comes back short
    // When nonzero, every write returns this value without touching the file.
    int failWritesWith = 0;    // -errno for every write (ENOSPC: full disk)
    // Same for reads, and only these failed attempts are counted in reads.
    int failReadsWith = 0;
    int reads = 0;
    // Simulated milliseconds: NowMs reports it and SleepMs advances it, so retry loops finish
    // instantly and their total waiting can be measured.
    std::int64_t clock = 0;

    ssize_t WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset) override {
        if (failWritesWith) return failWritesWith;
        if (shortWriteAfter == 0) {
            shortWriteAfter = -1;
            return FileIo::WriteAt(fd, data, size / 2, offset);
        }
        if (shortWriteAfter > 0) --shortWriteAfter;
        return FileIo::WriteAt(fd, data, size, offset);
    }
    ssize_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) override {
        if (failReadsWith) {
            ++reads;
            return failReadsWith;
        }
        return FileIo::ReadAt(fd, data, size, offset);
    }
    std::int64_t NowMs() override { return clock; }
    void SleepMs(int ms) override { clock += ms; }
};

// Builds a table with A C(6) and N N(5) holding "rec1".."recN" and 1..N. EXPECT is used because
// ASSERT macros only work in functions returning void, so the path is returned even after a
// failure.
std::string MakeTable(const TempDir& dir, const std::string& name, int records, FileIo& io = FileIo::Default()) {
    const std::string path = dir / name;
    Tdbf t(io);
    t.SetFileName(path);
    EXPECT_TRUE(t.AddField("A", 'C', 0, 6));
    EXPECT_TRUE(t.AddField("N", 'N', 0, 5));
    EXPECT_TRUE(t.CreateFile());
    EXPECT_TRUE(t.LockHeader());
    for (int i = 1; i <= records; ++i) {
        t.SetField("A", "rec" + std::to_string(i));
        t.SetField("N", std::to_string(i));
        EXPECT_TRUE(t.Append());
    }
    EXPECT_TRUE(t.UnlockHeader());
    return path;
}

// A 32-byte file header, one 32-byte descriptor for each of the two fields, and one terminator
// byte: 97.
constexpr std::size_t kHeaderLength = 32 + 2 * 32 + 1;
// One deletion-flag byte plus widths 6 and 5: 12.
constexpr std::size_t kRecordLength = 12;

struct DamageCase {
    const char* what;
    void (*damage)(std::vector<std::uint8_t>&);
    // When false, OpenRead must fail as well.
    bool readable;  // OpenRead still succeeds, read-only
};

class DbfDamage : public ::testing::TestWithParam<DamageCase> {};

// Every damaged file must be refused for writing. Read opening must match the case's expectation,
// and both attempts must leave a non-empty problem text.
TEST_P(DbfDamage, OpensReadOnlyOrNotAtAllWithAMessage) {
    TempDir dir;
    const std::string path = MakeTable(dir, "d.dbf", 3);
    auto bytes = ReadAll(path);
    GetParam().damage(bytes);
    WriteAll(path, bytes);

    Tdbf w;
    w.SetFileName(path);
    EXPECT_FALSE(w.OpenWrite());
    EXPECT_FALSE(w.ProblemText(Lang::Russian).empty());

    Tdbf r;
    r.SetFileName(path);
    EXPECT_EQ(r.OpenRead(), GetParam().readable);
    EXPECT_FALSE(r.ProblemText(Lang::Ukrainian).empty());
    if (GetParam().readable) {
        EXPECT_TRUE(r.ReadOnly());
        int n = 0;
        while (r.ReadNext()) EXPECT_EQ(r.GetField("N"), "    " + std::to_string(++n));
        EXPECT_FALSE(r.Error());
        // In both readable cases the stored count disagrees with the bytes present: 9 records
        // claimed but 3 stored, or 3 claimed with only two whole records. Equality means the
        // reported count is the number of records actually readable.
        EXPECT_EQ(n, r.RecordCount());
        ASSERT_TRUE(r.Go(1));
        // On a read-only handle both writing calls must fail.
        EXPECT_FALSE(r.WriteCurrent());
        EXPECT_FALSE(r.Append());
    }
}

// Bytes 4.. hold the record count, 8-9 the header length and 10-11 the record length,
// little-endian. b[32 + 16] is the length byte of the first field descriptor. A header length of
// 20 breaks the minimum of 33, which is 32 header bytes plus a terminator with no fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbfDamage,
    ::testing::Values(
        DamageCase{"header cut short", [](std::vector<std::uint8_t>& b) { b.resize(20); }, false},
        DamageCase{"header length below 33", [](std::vector<std::uint8_t>& b) { b[8] = 20; b[9] = 0; }, false},
        DamageCase{"no terminator", [](std::vector<std::uint8_t>& b) { b[kHeaderLength - 1] = 'X'; }, false},
        DamageCase{"field of length 0", [](std::vector<std::uint8_t>& b) { b[32 + 16] = 0; }, false},
        DamageCase{"record length wrong", [](std::vector<std::uint8_t>& b) { b[10] = 40; }, false},
        DamageCase{"huge header length", [](std::vector<std::uint8_t>& b) { b[8] = 0xFF; b[9] = 0xFF; }, false},
        DamageCase{"count beyond the file", [](std::vector<std::uint8_t>& b) { b[4] = 9; }, true},
        DamageCase{"file cut inside a record",
                   [](std::vector<std::uint8_t>& b) { b.resize(kHeaderLength + 2 * kRecordLength + 5); }, true}),
    [](const auto& info) {
        // gtest accepts only letters, digits and '_' in parameter names, so "header cut short"
        // becomes "header_cut_short".
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// stale has changed record 2 while still believing there are 3 records, and other then appends
// five more. Closing stale last must neither shrink the file nor write back its count of 3.
TEST(DbfRobustness, CloseNeverCutsRecordsAnotherHandleAppended) {
    TempDir dir;
    const std::string path = MakeTable(dir, "t.dbf", 3);
    Tdbf stale, other;
    stale.SetFileName(path);
    other.SetFileName(path);
    ASSERT_TRUE(stale.OpenWrite());
    ASSERT_TRUE(stale.Go(2));
    ASSERT_TRUE(stale.ReadNext());
    stale.SetField("A", "edited");
    // Go(2) is repeated so WriteCurrent targets record 2 rather than wherever ReadNext left the
    // position.
    ASSERT_TRUE(stale.Go(2));
    ASSERT_TRUE(stale.WriteCurrent());  // modified, believes in 3 records

    ASSERT_TRUE(other.OpenWrite());
    ASSERT_TRUE(other.LockHeader());
    for (int i = 4; i <= 8; ++i) {
        other.SetField("N", std::to_string(i));
        ASSERT_TRUE(other.Append());
    }
    ASSERT_TRUE(other.UnlockHeader());
    other.Close();
    stale.Close();

    Tdbf r;
    r.SetFileName(path);
    ASSERT_TRUE(r.OpenRead());
    EXPECT_EQ(r.RecordCount(), 8);
    // 97 header bytes + 8 × 12 record bytes + 1 end-mark byte = 194.
    EXPECT_EQ(ReadAll(path).size(), kHeaderLength + 8 * kRecordLength + 1);
    ASSERT_TRUE(r.Go(2));
    ASSERT_TRUE(r.ReadNext());
    EXPECT_EQ(r.GetField("A"), "edited");
}

// Header bytes 12..31 are the 20 reserved bytes, and PatchReserved writes at 12 plus its offset.
// Header writes by handles opened before the patch must not put back their stale copy of these
// bytes.
TEST(DbfRobustness, HeaderWritesLeaveReservedBytesToTheirOwners) {
    TempDir dir;
    const std::string path = MakeTable(dir, "ma24.dbf", 2);
    Tdbf appender, closer;
    appender.SetFileName(path);
    closer.SetFileName(path);
    ASSERT_TRUE(appender.OpenWrite());
    ASSERT_TRUE(closer.OpenWrite());

    // Month closing sets March closed while both handles are open.
    {
        Tdbf owner;
        owner.SetFileName(path);
        ASSERT_TRUE(owner.OpenWrite());
        const std::uint8_t march[2] = {0x08, 0x00};
        ASSERT_TRUE(owner.PatchReserved(0, march));
    }
    ASSERT_TRUE(appender.LockHeader());
    ASSERT_TRUE(appender.Append());
    ASSERT_TRUE(appender.UnlockHeader());
    ASSERT_TRUE(closer.DeleteRecord(1));
    closer.Close();
    appender.Close();

    auto bytes = ReadAll(path);
    // The patch survives Append and DeleteRecord, the count is 2 + 1, and all other reserved bytes
    // remain zero.
    EXPECT_EQ(bytes[12], 0x08);
    EXPECT_EQ(bytes[4], 3);
    for (int i = 13; i < 32; ++i) EXPECT_EQ(bytes[i], 0) << i;

    // Closing April as one step: the bit set of March stays.
    Tdbf owner;
    owner.SetFileName(path);
    ASSERT_TRUE(owner.OpenWrite());
    // UpdateReserved applies the lambda to the reserved bytes as currently stored, so 0x08 | 0x10
    // gives 0x18 rather than only 0x10.
    ASSERT_TRUE(owner.UpdateReserved([](std::array<std::uint8_t, 20>& r) { r[0] |= 1 << 4; }));
    owner.Close();
    EXPECT_EQ(ReadAll(path)[12], 0x18);

    Tdbf r;
    r.SetFileName(path);
    ASSERT_TRUE(r.OpenRead());
    EXPECT_FALSE(r.PatchReserved(0, std::vector<std::uint8_t>{1}));  // read-only handle
    EXPECT_FALSE(r.PatchReserved(19, std::vector<std::uint8_t>{1, 2}));  // past byte 31
}

// early opened when the count was 2, and late then appended record 3. early's Append must take the
// count from the file under its lock, not from what it saw at opening.
TEST(DbfRobustness, AppendRereadsTheCountUnderTheLock) {
    TempDir dir;
    const std::string path = MakeTable(dir, "a.dbf", 2);
    Tdbf early, late;
    early.SetFileName(path);
    late.SetFileName(path);
    ASSERT_TRUE(early.OpenWrite());  // sees 2
    ASSERT_TRUE(late.OpenWrite());
    late.SetField("A", "late");
    ASSERT_TRUE(late.Append());      // record 3, lock taken by Append itself
    early.SetField("A", "early");
    ASSERT_TRUE(early.Append());     // must become record 4, not overwrite 3
    EXPECT_EQ(early.RecordNumber(), 4);
    early.Close();
    late.Close();

    Tdbf r;
    r.SetFileName(path);
    ASSERT_TRUE(r.OpenRead());
    EXPECT_EQ(r.RecordCount(), 4);
    ASSERT_TRUE(r.Go(3));
    ASSERT_TRUE(r.ReadNext());
    // GetField returns the value padded to the field's width of 6.
    EXPECT_EQ(r.GetField("A"), "late  ");
    ASSERT_TRUE(r.ReadNext());
    EXPECT_EQ(r.GetField("A"), "early ");
}

// The reader reads its count once at opening, so this checks that ReadNext looks past that count
// for records another handle has appended since.
TEST(DbfRobustness, AReaderSeesRecordsAppendedAfterItReachedTheEnd) {
    TempDir dir;
    const std::string path = MakeTable(dir, "j.dbf", 300);
    Tdbf reader, writer;
    reader.SetFileName(path);
    writer.SetFileName(path);
    ASSERT_TRUE(reader.OpenRead());
    ASSERT_TRUE(writer.OpenWrite());
    int n = 0;
    while (reader.ReadNext()) ++n;
    EXPECT_EQ(n, 300);
    writer.SetField("N", "301");
    ASSERT_TRUE(writer.Append());
    // N is 5 wide, so 301 reads as "  301".
    ASSERT_TRUE(reader.ReadNext());  // past the count it read at opening
    EXPECT_EQ(reader.RecordNumber(), 301);
    EXPECT_EQ(reader.GetField("N"), "  301");
    EXPECT_FALSE(reader.ReadNext());
    // After Go the record is read afresh, not from the read-ahead block.
    writer.SetField("N", "7777");
    ASSERT_TRUE(writer.Go(5));
    ASSERT_TRUE(writer.WriteCurrent());
    ASSERT_TRUE(reader.Go(5));
    ASSERT_TRUE(reader.ReadNext());
    EXPECT_EQ(reader.GetField("N"), " 7777");
    EXPECT_FALSE(reader.Error());
}

// The stored count says 1 while four complete records follow. OpenWrite trusts the header, but
// LockHeader adopts the whole records beyond it, so the next Append becomes record 5.
TEST(DbfRobustness, CompleteRecordsPastTheCountAreAdoptedUnderTheLock) {
    TempDir dir;
    const std::string path = MakeTable(dir, "c.dbf", 4);
    auto bytes = ReadAll(path);
    bytes[4] = 1;  // a writer died before writing the count
    WriteAll(path, bytes);

    Tdbf t;
    t.SetFileName(path);
    ASSERT_TRUE(t.OpenWrite());
    EXPECT_EQ(t.RecordCount(), 1);
    ASSERT_TRUE(t.LockHeader());
    EXPECT_EQ(t.RecordCount(), 4);
    t.SetField("N", "5");
    ASSERT_TRUE(t.Append());
    EXPECT_EQ(t.RecordNumber(), 5);
    ASSERT_TRUE(t.UnlockHeader());
    // The end-of-file mark must follow record 5 once the lock is released.
    EXPECT_TRUE(t.EndMarkInPlace());
}

TEST(DbfRobustness, ShortWriteAndFullDiskFailTheAppendAndCountNothing) {
    for (bool fullDisk : {false, true}) {
        // Two passes: one write returns half its size, or every write fails with ENOSPC.
        SCOPED_TRACE(fullDisk ? "full disk" : "short write");
        TempDir dir;
        const std::string path = MakeTable(dir, "f.dbf", 2);
        FaultyIo io;
        Tdbf t(io);
        t.SetFileName(path);
        ASSERT_TRUE(t.OpenWrite());
        ASSERT_TRUE(t.LockHeader());
        if (fullDisk) io.failWritesWith = -ENOSPC;
        else io.shortWriteAfter = 0;
        t.SetField("A", "lost");
        EXPECT_FALSE(t.Append());
        EXPECT_TRUE(t.Error());
        EXPECT_EQ(t.RecordCount(), 2);
        // Writes are healed before UnlockHeader so the header update can succeed. In the
        // short-write pass shortWriteAfter has already reset itself to -1 after the single short
        // write.
        io.failWritesWith = 0;
        EXPECT_TRUE(t.UnlockHeader());
        t.Close();

        Tdbf r;
        r.SetFileName(path);
        ASSERT_TRUE(r.OpenRead());
        // The half-written record is not counted, and the end mark still sits right after record
        // 2.
        EXPECT_EQ(r.RecordCount(), 2);
        EXPECT_TRUE(r.EndMarkInPlace());
        int n = 0;
        while (r.ReadNext()) ++n;
        EXPECT_EQ(n, 2);
    }
}

// Every read fails with EIO. ReadNext must retry with sleeps, then give up and set Error. Since
// the clock moves only in SleepMs, the bounds check more than 5 attempts and between 1 and 6
// simulated seconds spent sleeping.
TEST(DbfRobustness, FailingReadsBackOffAndStopInBoundedTime) {
    TempDir dir;
    const std::string path = MakeTable(dir, "r.dbf", 3);
    FaultyIo io;
    Tdbf t(io);
    t.SetFileName(path);
    ASSERT_TRUE(t.OpenRead());
    io.failReadsWith = -EIO;
    EXPECT_FALSE(t.ReadNext());
    EXPECT_TRUE(t.Error());
    EXPECT_GT(io.reads, 5);
    EXPECT_LE(io.reads, 1000);
    EXPECT_GT(io.clock, 1000);  // slept between attempts
    EXPECT_LE(io.clock, 6000);  // and gave up
}

} // namespace
} // namespace srw
