// Counters of the templates shared by workstations: no number twice.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "storage/Tdbf.h"
#include "storage/common/StatusSink.h"
#include "templates/SeqCounter.h"

namespace srw {
namespace {

class SeqFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("srw_seq_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Folder() const { return dir_.string() + "/"; }

    // Records of the table as (key, value) texts.
    std::vector<std::pair<std::string, std::string>> Rows() const {
        std::vector<std::pair<std::string, std::string>> out;
        Tdbf t;
        t.SetFileName(Folder() + "seq#.dbf");
        if (!t.OpenRead()) return out;
        while (t.ReadNext()) out.emplace_back(t.GetField("SEQN"), t.GetField("VAL"));
        return out;
    }

    // Runs `calls` calls of Next(key, start) in each of `processes` children
    // at once; the values handed out, in no particular order.
    std::vector<long> RaceFor(const std::string& key, int processes, int calls) {
        std::vector<std::string> files;
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            files.push_back(Folder() + "out" + std::to_string(p));
            const pid_t pid = fork();
            if (pid == 0) {
                SeqCounter counter(Folder());
                counter.SetWaitMs(20000);
                std::ofstream out(files.back());
                int failures = 0;
                for (int i = 0; i < calls; ++i) {
                    const SeqResult r = counter.Next(key, "100");
                    if (r.ok)
                        out << r.value << "\n";
                    else
                        ++failures;
                }
                out.close();
                _exit(failures == 0 ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child failed to get a number";
        }
        std::vector<long> values;
        for (const std::string& f : files) {
            std::ifstream in(f);
            long v;
            while (in >> v) values.push_back(v);
        }
        return values;
    }

    std::filesystem::path dir_;
};

// A new key starts at the given start, later calls add one, and the key is trimmed before it is
// compared, so " 7 " continues "7".
TEST_F(SeqFolder, NewCounterStartsAtItsStartThenCounts) {
    SeqCounter counter(Folder());
    EXPECT_EQ(counter.Next("7", "100").Text(), "100");
    EXPECT_EQ(counter.Next("7", "100").Text(), "101");
    EXPECT_EQ(counter.Next(" 7 ", "5").Text(), "102");   // the start counts only for a new key
    EXPECT_EQ(counter.Next("", "").Text(), "1");          // key "1", start 1
    EXPECT_EQ(counter.Next("1", "").Text(), "2");
    EXPECT_EQ(counter.Next("AB", "x").Text(), "1");       // unreadable start: 1
    const auto rows = Rows();
    // The keys "7", "1" and "AB" give exactly three records.
    ASSERT_EQ(rows.size(), 3u);
    // The key is stored right-aligned in the four-character SEQN field, and the value in the
    // eight-character VAL field: "   7" has width 4 and "     102" has width 8.
    EXPECT_EQ(rows[0].first, "   7");
    EXPECT_EQ(rows[0].second, "     102");
    // Another handle (workstation) continues the same counter.
    EXPECT_EQ(SeqCounter(Folder()).Next("7", "100").value, 103);
}

// A refusal returns ok false, Text "0" and a message that names the offending key.
TEST_F(SeqFolder, KeysWiderThanTheFieldAndValuesBeyondItAreRefused) {
    SeqCounter counter(Folder(), Lang::Russian);
    const SeqResult wide = counter.Next("12345", "1");
    EXPECT_FALSE(wide.ok);
    EXPECT_EQ(wide.Text(), "0");
    EXPECT_NE(wide.message.find("12345"), std::string::npos);
    EXPECT_TRUE(counter.Next("ЖЖЖЖ", "1").ok);              // four DOS characters fit
    EXPECT_FALSE(counter.Next("ЖЖЖЖЖ", "1").ok);
    // 123456789 has nine digits, one more than VAL holds, so this new key is refused and no record
    // is written.
    EXPECT_FALSE(counter.Next("9", "123456789").ok);
    // Key "9" is created holding 99999999, the largest eight-digit value. The next increment would
    // give 100000000.
    EXPECT_TRUE(counter.Next("9", "99999999").ok);
    EXPECT_FALSE(counter.Next("9", "1").ok);                // VAL would need nine digits
    EXPECT_EQ(Rows().size(), 2u);                            // nothing written for the refusals
}

// A directory at the table's path makes opening fail. The short wait keeps the refusal quick.
TEST_F(SeqFolder, UnopenableTableGivesZero) {
    std::filesystem::create_directories(dir_ / "seq#.dbf");   // a folder where the table should be
    SeqCounter counter(Folder());
    counter.SetWaitMs(100);
    const SeqResult r = counter.Next("7", "1");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(r.Text(), "0");
}

// Another workstation has created the file but not yet written its header.
TEST_F(SeqFolder, ATableBeingCreatedElsewhereIsWaitedFor) {
    // A zero-byte table, with no header yet.
    std::ofstream(dir_ / "seq#.dbf").close();   // empty, as just after the exclusive create
    // The child builds a complete table under another name and, after 200 ms, renames it over the
    // empty file. The parent's Next therefore meets the empty file first and later the finished
    // table.
    const pid_t pid = fork();
    if (pid == 0) {
        usleep(200000);
        Tdbf t;
        t.SetFileName(Folder() + "new.dbf");
        // The field names and widths match the counter's own table (SEQN 4, VAL 8), so the counter
        // accepts the table and adds key "7" to it.
        t.AddField("SEQN", 'N', 0, 4);
        t.AddField("VAL", 'N', 0, 8);
        const bool ok = t.CreateFile();
        t.Close();
        std::filesystem::rename(dir_ / "new.dbf", dir_ / "seq#.dbf");
        _exit(ok ? 0 : 1);
    }
    SeqCounter counter(Folder());
    // The 5000 ms bound is far above the child's 200 ms delay. The result 100 shows the key was
    // treated as new in the renamed table.
    counter.SetWaitMs(5000);
    const SeqResult r = counter.Next("7", "100");
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.value, 100);
}

TEST_F(SeqFolder, WaitingForALockedCounterIsBoundedAndAbortable) {
    // This creates the table with record 1, key "7", value 1.
    SeqCounter first(Folder());
    ASSERT_TRUE(first.Next("7", "1").ok);
    Tdbf holder;
    holder.SetFileName(Folder() + "seq#.dbf");
    ASSERT_TRUE(holder.OpenWrite());
    ASSERT_TRUE(holder.LockRecord(1));   // another workstation is in the middle of an increment

    // The blocked attempts run in a separate process while this one keeps holding the record lock.
    const pid_t pid = fork();
    if (pid == 0) {
        SeqCounter counter(Folder());
        // With a 300 ms bound, Next must give up and return a message instead of waiting on the
        // locked record.
        counter.SetWaitMs(300);
        const SeqResult r = counter.Next("7", "1");
        NullStatusSink status;
        // The abort is requested before the call. Even with a 600000 ms (ten-minute) bound, the
        // call must return not ok quickly, which shows the status sink is consulted while waiting.
        status.RequestAbort();
        SeqCounter aborted(Folder());
        aborted.SetWaitMs(600000);
        aborted.SetStatus(&status);
        const SeqResult a = aborted.Next("7", "1");
        // The child exits 0 only when both attempts failed and the timed-out one said why.
        _exit(!r.ok && !r.message.empty() && !a.ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    holder.UnlockRecord(1);
    holder.Close();
    EXPECT_EQ(SeqCounter(Folder()).Next("7", "1").value, 2);   // nothing was handed out meanwhile
}

TEST_F(SeqFolder, TwoProcessesNeverGetTheSameNumber) {
    // The key is created first, so the race below covers only increments of an existing record:
    // start 100, then 300 increments give 101 to 400.
    ASSERT_TRUE(SeqCounter(Folder()).Next("5", "100").ok);   // the counter exists: record locks
    std::vector<long> values = RaceFor("5", 2, 150);
    ASSERT_EQ(values.size(), 300u);
    std::sort(values.begin(), values.end());
    // After sorting, adjacent_find returns the first pair of equal neighbours, so reaching end
    // means every value is distinct.
    EXPECT_EQ(std::adjacent_find(values.begin(), values.end()), values.end()) << "a number was handed out twice";
    EXPECT_EQ(values.front(), 101);
    EXPECT_EQ(values.back(), 400);
}

// Each round uses a fresh key that three processes try to create at the same moment. Five rounds
// give the creation race several chances.
TEST_F(SeqFolder, TwoProcessesCreatingOneNewKeyMakeOneRecord) {
    for (int round = 0; round < 5; ++round) {
        const std::string key = "N" + std::to_string(round);
        std::vector<long> values = RaceFor(key, 3, 20);
        // 3 processes × 20 calls = 60 values.
        ASSERT_EQ(values.size(), 60u);
        std::set<long> unique(values.begin(), values.end());
        EXPECT_EQ(unique.size(), values.size()) << "key " << key;
        // The smallest value is the start, 100, so the key was created exactly once and every
        // other call incremented it.
        EXPECT_EQ(*unique.begin(), 100);
    }
    // One record per key, however the appends raced.
    std::set<std::string> keys;
    // insert returns false for a key already seen, which flags a second record with the same key.
    for (const auto& [k, v] : Rows()) EXPECT_TRUE(keys.insert(k).second) << "duplicate key " << k;
    EXPECT_EQ(keys.size(), 5u);
}

}  // namespace
}  // namespace srw
