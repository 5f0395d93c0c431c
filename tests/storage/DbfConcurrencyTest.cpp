// Several processes and handles on one table: writer lock, record locks,
// appends, in-place writes, reserved header bytes, a killed appender.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>

#include "StorageTestUtil.h"
#include "storage/Tdbf.h"

namespace srw {
namespace {

using test::TempDir;

// WHO C(2), SEQ C(4) binary, PAD C(20), SUM C(8) double: every field of an
// appended record is derived from (who, seq), so a torn or mixed record shows.
constexpr int kRecordLength = 1 + 2 + 4 + 20 + 8;

// Builds the shared four-field table and appends baseRecords records with WHO "B" and SEQ
// 1..baseRecords, the other fields left as ClearBuffer leaves them. The header lock is held across
// the loop, so the appends run as one locked batch. Read back, WHO comes out space-padded as "B ",
// which is how the main test tells base records from appended ones.
void CreateTable(const std::string& path, int baseRecords) {
    Tdbf t;
    t.SetFileName(path);
    ASSERT_TRUE(t.AddField("WHO", 'C', 0, 2));
    ASSERT_TRUE(t.AddField("SEQ", 'C', 0, 4));
    ASSERT_TRUE(t.AddField("PAD", 'C', 0, 20));
    ASSERT_TRUE(t.AddField("SUM", 'C', 0, 8));
    ASSERT_TRUE(t.CreateFile());
    ASSERT_TRUE(t.LockHeader());
    for (int i = 1; i <= baseRecords; ++i) {
        t.ClearBuffer();
        t.SetField("WHO", "B");
        t.SetInt32("SEQ", i);
        ASSERT_TRUE(t.Append());
    }
    ASSERT_TRUE(t.UnlockHeader());
}

// Derives the 20-byte PAD from who and seq: a "w<who>s<seq>-" prefix, then letters chosen by seq
// plus the current length. For who 1 and seq 5 the prefix "w1s5-" has length 5, so the next letter
// is 'a' + 10 = 'k'. Any mixing of two records' bytes breaks the match with Pad.
std::string Pad(int who, int seq) {
    std::string s = "w" + std::to_string(who) + "s" + std::to_string(seq) + "-";
    while (s.size() < 20) s += static_cast<char>('a' + (seq + static_cast<int>(s.size())) % 26);
    return s;
}

// ClearBuffer comes first so no byte of the previous record survives in the buffer. SUM holds
// who*100000 + seq + 0.25, so who 3 and seq 17 give 300017.25. Because 0.25 is exact in binary,
// RecordIntact can compare with ==.
void FillRecord(Tdbf& t, int who, int seq) {
    t.ClearBuffer();
    t.SetField("WHO", std::to_string(who));
    t.SetInt32("SEQ", seq);
    t.SetField("PAD", Pad(who, seq));
    t.SetDouble("SUM", who * 100000.0 + seq + 0.25);
}

// Reports who and seq through the out-parameters even when the record is torn, so the caller can
// still count the key. The result is true only when PAD and SUM agree with them.
bool RecordIntact(const Tdbf& t, int& who, int& seq) {
    who = std::atoi(t.GetField("WHO").c_str());
    seq = t.GetInt32("SEQ");
    return t.GetField("PAD") == Pad(who, seq) && t.GetDouble("SUM") == who * 100000.0 + seq + 0.25;
}

// Runs `body` in a child process; the child's exit code is the body's result.
template <typename F>
pid_t Spawn(F body) {
    // The child leaves through _exit, so it runs no exit handlers or static destructors of the
    // copied test process, and reports the body's result as its exit status.
    pid_t pid = fork();
    if (pid == 0) {
        int rc = body();
        _exit(rc);
    }
    return pid;
}

int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit gives its own code, while death by a signal gives 100 plus the signal number.
    // SIGKILL therefore gives 109, which the crash test checks as 100 + SIGKILL.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(DbfConcurrency, ProcessesAppendingWhileAnotherOverwritesLoseNothing) {
    TempDir dir;
    const std::string path = dir / "bk_01_24.dbf";
    // Four appenders of 2500 records each over 100 base records, so the table must end with 10100
    // records.
    constexpr int kBase = 100, kAppenders = 4, kEach = 2500;
    CreateTable(path, kBase);

    std::vector<pid_t> children;
    for (int who = 1; who <= kAppenders; ++who) {
        children.push_back(Spawn([&, who]() {
            std::mt19937 rng(static_cast<unsigned>(who));
            int seq = 0;
            while (seq < kEach) {
                // A new handle each pass: a failed LockHeader leads to continue, which destroys
                // this handle so the next pass opens a fresh one.
                Tdbf t;
                t.SetFileName(path);
                if (!t.OpenWrite()) return 1;
                // Mostly batches under the lock; now and then a careless
                // single append that relies on Append taking the lock.
                if (rng() % 4 == 0) {
                    // seq is raised before each record, so every appender writes seq 1 through
                    // kEach exactly once. The nonzero return codes tell which step failed.
                    FillRecord(t, who, ++seq);
                    if (!t.Append()) return 2;
                } else {
                    if (!t.LockHeader()) continue;  // busy: reopen and try again
                    const int batch = 1 + static_cast<int>(rng() % 60);
                    // A batch is 1 to 60 records but stops at kEach, so the last batch may be
                    // shorter.
                    for (int i = 0; i < batch && seq < kEach; ++i) {
                        FillRecord(t, who, ++seq);
                        if (!t.Append()) return 3;
                    }
                    if (!t.UnlockHeader()) return 4;
                }
                t.Close();
            }
            return 0;
        }));
    }
    // Overwrites and deletes among the first records, no lock, then closes:
    // closing a modified handle must never cut what the appenders wrote.
    children.push_back(Spawn([&]() {
        std::mt19937 rng(99);
        for (int round = 0; round < 300; ++round) {
            Tdbf t;
            t.SetFileName(path);
            if (!t.OpenWrite()) return 1;
            for (int k = 0; k < 5; ++k) {
                // n lies in 1..kBase, so only base records are overwritten, deleted or recalled,
                // and appended records stay as their appender wrote them.
                const int n = 1 + static_cast<int>(rng() % kBase);
                // ReadNext loads record n and moves past it, so Go(n) is needed again before
                // WriteCurrent puts the changed PAD back over the same record.
                if (!t.Go(n) || !t.ReadNext()) return 2;
                t.SetField("PAD", "overwritten " + std::to_string(round));
                if (!t.Go(n) || !t.WriteCurrent()) return 3;
                if (rng() % 2 ? !t.DeleteRecord(n) : !t.RecallRecord(n)) return 4;
            }
            t.Close();
        }
        return 0;
    }));
    // Another part of the program keeps its own bytes in the reserved area.
    children.push_back(Spawn([&]() {
        Tdbf t;
        t.SetFileName(path);
        if (!t.OpenWrite()) return 1;
        // The 20 ms sleep lets the patches land while appends are under way, so the final check
        // shows that the appenders' header updates keep these reserved bytes.
        usleep(20000);
        const std::uint8_t closedMonths[2] = {0x08, 0x00};
        if (!t.PatchReserved(0, closedMonths)) return 2;
        const std::uint8_t period[4] = {'G', 'P', 0x03, 0x18};
        if (!t.PatchReserved(16, period)) return 3;
        return 0;
    }));
    // Every child must exit with 0: any other code names the failing step or, above 100, the
    // killing signal.
    for (pid_t pid : children) EXPECT_EQ(WaitExit(pid), 0);

    Tdbf r;
    r.SetFileName(path);
    ASSERT_TRUE(r.OpenRead());
    const int expected = kBase + kAppenders * kEach;
    EXPECT_EQ(r.RecordCount(), expected);
    // The file holds a 32-byte header, four 32-byte descriptors, the 0x0D terminator, 35 bytes per
    // record and the end mark. For 10100 records that is 161 + 353500 + 1 = 353662 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 32u + 4 * 32 + 1 + std::uintmax_t(expected) * kRecordLength + 1);
    EXPECT_TRUE(r.EndMarkInPlace());
    auto reserved = r.ReadReserved();
    ASSERT_TRUE(reserved);
    EXPECT_EQ((*reserved)[0], 0x08);
    EXPECT_EQ((*reserved)[16], 'G');
    EXPECT_EQ((*reserved)[19], 0x18);

    std::map<std::pair<int, int>, int> seen;
    int base = 0, torn = 0;
    // Deleted base records are still returned by ReadNext, so the base count stays kBase whatever
    // the overwriter left deleted.
    while (r.ReadNext()) {
        if (r.GetField("WHO") == "B ") {
            ++base;
            continue;
        }
        int who, seq;
        if (!RecordIntact(r, who, seq)) ++torn;
        ++seen[{who, seq}];
    }
    EXPECT_FALSE(r.Error());
    EXPECT_EQ(base, kBase);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(static_cast<int>(seen.size()), kAppenders * kEach);
    // Each (who, seq) key must appear exactly once: a lost append makes the map smaller, and a
    // doubled one shows as a count of 2.
    for (const auto& [key, times] : seen) EXPECT_EQ(times, 1) << key.first << "/" << key.second;
}

TEST(DbfConcurrency, TwoHandlesOfOneProcessExcludeEachOther) {
    TempDir dir;
    const std::string path = dir / "seq1.dbf";
    CreateTable(path, 3);
    Tdbf a, b;
    a.SetFileName(path);
    b.SetFileName(path);
    ASSERT_TRUE(a.OpenWrite());
    ASSERT_TRUE(b.OpenWrite());

    // Each Tdbf handle holds its own locks even within one process. b is refused the header and
    // record 2 while a holds them, but record 3 is free because record locks are taken per record.
    ASSERT_TRUE(a.LockHeader());
    EXPECT_FALSE(b.LockHeader());
    ASSERT_TRUE(a.LockRecord(2));
    EXPECT_FALSE(b.LockRecord(2));
    EXPECT_TRUE(b.LockRecord(3));

    // Closing some other descriptor of the same file drops no lock (it would
    // with classic POSIX locks, which belong to the process).
    int other = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ::close(other);
    {
        Tdbf c;
        c.SetFileName(path);
        ASSERT_TRUE(c.OpenRead());
        c.Close();
    }
    // a's locks must still be in force after the other descriptor and the read-only handle c were
    // closed.
    EXPECT_FALSE(b.LockHeader());
    EXPECT_FALSE(b.LockRecord(2));

    // Once a lets go, b can take the record lock and the header lock. a is then refused the header
    // until b closes.
    ASSERT_TRUE(a.UnlockRecord(2));
    EXPECT_TRUE(b.LockRecord(2));
    ASSERT_TRUE(a.UnlockHeader());
    EXPECT_TRUE(b.LockHeader());
    EXPECT_FALSE(a.LockHeader());
    b.Close();  // closing releases
    EXPECT_TRUE(a.LockHeader());
}

TEST(DbfConcurrency, LockedTableInBatchRunGivesUpAfterTheWaitWithTheMessage) {
    TempDir dir;
    const std::string path = dir / "tran.dbf";
    CreateTable(path, 1);
    Tdbf holder, t;
    holder.SetFileName(path);
    t.SetFileName(path);
    ASSERT_TRUE(holder.OpenWrite());
    ASSERT_TRUE(t.OpenWrite());
    ASSERT_TRUE(holder.LockHeader());

    // ScriptedPrompt plays a batch run: LockHeaderAsking keeps retrying for the SetLockWaitMs
    // wait, at least 150 ms here, then shows one message and asks nothing.
    ScriptedPrompt batch;
    t.SetLockWaitMs(150);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(t.LockHeaderAsking("TRAN", batch));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(batch.questions(), 0);
    EXPECT_EQ(batch.messages(), 1);
    EXPECT_EQ(batch.last(), "База TRAN заблокирована!");
    EXPECT_EQ(t.Problem(), DbfProblem::Locked);

    // A person is asked after each failure; Cancel gives up at once.
    struct Person : UserPrompt {
        int asked = 0;
        std::string text;
        void Message(MessageKind, std::string_view) override {}
        // Answers OK twice and Cancel on the third ask, so LockHeaderAsking asks after each of
        // three failures and then gives up.
        bool OkCancel(std::string_view q) override { text = q; return ++asked < 3; }
        bool YesNo(std::string_view) override { return false; }
        std::optional<std::string> AskValue(std::string_view, std::string_view) override { return std::nullopt; }
        bool Interactive() const override { return true; }
    } person;
    EXPECT_FALSE(t.LockHeaderAsking("TRAN", person));
    EXPECT_EQ(person.asked, 3);
    // The question is the lock message and a follow-up question joined by a carriage return.
    EXPECT_EQ(person.text, "База TRAN заблокирована!\rПродолжить попытки добавить запись?");
    ASSERT_TRUE(holder.UnlockHeader());
    EXPECT_TRUE(t.LockHeaderAsking("TRAN", person));
}

TEST(DbfConcurrency, AppenderKilledMidWayLeavesATableWithNoTornRecordCounted) {
    TempDir dir;
    const std::string path = dir / "crash.dbf";
    CreateTable(path, 0);
    // The pipe lets the child tell the parent that more than 500 records are appended, so the kill
    // comes only after that.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = Spawn([&]() {
        Tdbf t;
        t.SetFileName(path);
        if (!t.OpenWrite()) return 1;
        for (int seq = 1;; ) {
            // After a batch with no UnlockHeader, this handle still holds the lock when it calls
            // LockHeader again. The loop only moves on if that call succeeds.
            if (!t.LockHeader()) continue;
            for (int i = 0; i < 50; ++i) {
                FillRecord(t, 7, seq++);
                t.Append();
            }
            // The byte is written once: setting this child's copy of the descriptor to -1 stops
            // later writes.
            if (seq > 500 && ready[1] >= 0) {
                (void)!write(ready[1], "x", 1);
                ready[1] = -1;
            }
            // The count reaches the header only every other batch.
            if (seq % 100 == 1) t.UnlockHeader();
        }
    });
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The extra 20 ms lets more batches run, so the kill may land with records in the file that
    // the header count does not yet include.
    usleep(20000);
    kill(child, SIGKILL);
    EXPECT_EQ(WaitExit(child), 100 + SIGKILL);
    close(ready[0]);
    close(ready[1]);

    // A torn tail as a write cut short by the crash would leave it.
    {
        // Appends 10 bytes, fewer than the 35 of a record, at the end of the file.
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        const char half[] = " 7\x01\x00\x00\x00w7s";
        ASSERT_EQ(::write(fd, half, 10), 10);
        ::close(fd);
    }

    Tdbf t;
    t.SetFileName(path);
    ASSERT_TRUE(t.OpenWrite());
    int readable = 0;
    // Only one appender wrote, starting at seq 1 on an empty table, so each readable record's seq
    // must equal its record number.
    while (t.ReadNext()) {
        int who, seq;
        EXPECT_TRUE(RecordIntact(t, who, seq)) << t.RecordNumber();
        EXPECT_EQ(seq, t.RecordNumber());
        ++readable;
    }
    EXPECT_GE(readable, 500);
    // The test expects the header count to match the readable records once this lock is taken.
    ASSERT_TRUE(t.LockHeader());
    EXPECT_EQ(t.RecordCount(), readable);  // complete records adopted, the torn one not
    ASSERT_TRUE(t.UnlockHeader());
    t.Close();
    // The file must hold exactly the header, the readable records and the end mark, with the 10
    // torn bytes gone: 161 + readable*35 + 1.
    EXPECT_EQ(std::filesystem::file_size(path), 32u + 4 * 32 + 1 + std::uintmax_t(readable) * kRecordLength + 1);
}

TEST(DbfConcurrency, FirstTransactionOfAMonthOnManyWorkstationsCreatesOneTable) {
    TempDir dir;
    const std::string path = dir / "bk_02_24.dbf";
    constexpr int kRivals = 6;
    std::vector<pid_t> rivals;
    for (int who = 1; who <= kRivals; ++who) {
        rivals.push_back(Spawn([&, who]() {
            Tdbf t;
            t.SetFileName(path);
            // Every rival declares the fields, since any of them may be the one that creates the
            // file.
            t.AddField("WHO", 'C', 0, 2);
            t.AddField("SEQ", 'C', 0, 4);
            t.AddField("PAD", 'C', 0, 20);
            t.AddField("SUM", 'C', 0, 8);
            auto outcome = t.CreateFileExclusive();
            if (outcome == Tdbf::CreateOutcome::Failed) return 2;
            // If the header lock is busy, the handle is closed and reopened for writing, and the
            // lock is retried every 1 ms up to 2000 times. The create outcome from before the
            // reopen is kept.
            if (!t.LockHeader()) {
                Tdbf::CreateOutcome o = outcome;
                t.Close();
                t.SetFileName(path);
                if (!t.OpenWrite()) return 3;
                for (int i = 0; i < 2000 && !t.LockHeader(); ++i) usleep(1000);
                outcome = o;
            }
            FillRecord(t, who, 1);
            if (!t.Append() || !t.UnlockHeader()) return 4;
            // Exit 0 marks the rival that created the file, and 1 marks those that opened the
            // existing table.
            return outcome == Tdbf::CreateOutcome::Created ? 0 : 1;
        }));
    }
    int created = 0, opened = 0;
    for (pid_t pid : rivals) {
        int rc = WaitExit(pid);
        created += rc == 0;
        opened += rc == 1;
    }
    // There must be exactly one creator, and all six records must be in that one table.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(opened, kRivals - 1);
    Tdbf r;
    r.SetFileName(path);
    ASSERT_TRUE(r.OpenRead());
    EXPECT_EQ(r.RecordCount(), kRivals);
}

} // namespace
} // namespace srw
