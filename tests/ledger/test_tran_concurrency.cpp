// Several workstations (processes) posting into one month at once through
// WriteTran, while another month is closed under one of them.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "test_tran_fixture.h"

namespace srw::test {
namespace {

constexpr int kWriters = 3;        // posting into March
constexpr int kBatches = 20;
constexpr int kBatchSize = 5;

std::vector<tranz> Batch(char item, int number) {
    std::vector<tranz> batch;
    for (int i = 0; i < kBatchSize; ++i)
        batch.push_back(MakeTran(1 + i, "301", "70", 10.0 + i, "1", static_cast<std::uint16_t>(number), '0', item));
    return batch;
}

// Blocks until the parent writes a byte into the pipe, so that every child
// starts at once, each on a month without a journal file.
void WaitForStart(int fd) {
    char go = 0;
    (void)!read(fd, &go, 1);
}

// One workstation: writes its batches and one result line per batch
// ("ok", "closed <messages>" or "failed <text>") into `results`.
int Workstation(JournalFolder& f, int startFd, int month, char item, int batches, bool untilRefused,
                const std::string& results) {
    WaitForStart(startFd);
    std::ofstream out(results);
    int refused = 0;
    for (int b = 0; b < batches; ++b) {
        ScriptedPrompt prompt;
        JournalEnv env = f.Env(month);
        env.prompt = &prompt;
        TTran tt(env);
        for (const auto& t : Batch(item, b)) tt.Add(t);
        if (tt.WriteTran()) {
            out << "ok " << b << "\n";
        } else if (tt.LastWrite().monthClosed) {
            out << "closed " << prompt.messages() << " " << tt.LastError() << "\n";
            if (untilRefused && ++refused >= 3) break;
        } else {
            out << "failed " << tt.LastError() << "\n";
        }
        out.flush();
        if (untilRefused) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

std::int64_t CountOf(const std::string& path) {
    Tdbf t;
    t.SetFileName(path);
    return t.OpenRead() ? t.RecordCount() : 0;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JournalConcurrency, ProcessesPostingWhileAMonthIsClosed) {
    JournalFolder f;
    f.SetClosedMonths(0);  // file A with every month open
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    std::vector<pid_t> children;
    auto spawn = [&](int month, char item, int batches, bool untilRefused) {
        const std::string results = f.Path(std::string("results_") + item);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[1]);
            _exit(Workstation(f, pipeFds[0], month, item, batches, untilRefused, results));
        }
        children.push_back(pid);
    };
    for (int w = 0; w < kWriters; ++w) spawn(3, static_cast<char>('A' + w), kBatches, false);
    spawn(4, 'Z', 1000, true);  // posts into April until it has been refused three times
    close(pipeFds[0]);
    const char go[kWriters + 1] = {};
    ASSERT_EQ(write(pipeFds[1], go, sizeof go), static_cast<ssize_t>(sizeof go));
    close(pipeFds[1]);

    // Close April while the workstation is posting into it.
    const std::string april = f.Path("bk_04_05.dbf");
    for (int i = 0; i < 5000 && CountOf(april) < 10 * kBatchSize; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The closing comes while another workstation holds April's writer lock
    // (a long batch of its own): the poster has seen April open and waits
    // for the lock; once it has the lock it must see the month closed.
    std::int64_t aprilAtClosing = -1;
    {
        Tdbf other;
        other.SetFileName(april);
        ASSERT_TRUE(other.OpenWrite());
        other.SetLockWaitMs(30000);
        ScriptedPrompt none;
        ASSERT_TRUE(other.LockHeaderAsking("bk_04_05.dbf", none));
        aprilAtClosing = other.RecordCount();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Tdbf a;
        a.SetFileName(f.Path("mA05.dbf"));
        ASSERT_TRUE(a.OpenWrite());
        ASSERT_TRUE(a.UpdateReserved([](std::array<std::uint8_t, 20>& r) { r[0] |= 1u << 4; }));
    }
    ASSERT_TRUE(SettleMonthJournals(f.Env(), 2005, 4));

    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // March: every batch of every workstation, whole, nothing refused.
    TTran march(f.Env(3));
    ASSERT_TRUE(march.Read());
    EXPECT_EQ(march.Count(), kWriters * kBatches * kBatchSize);
    std::map<std::pair<char, int>, int> perBatch;
    for (const auto& e : march.Entries()) ++perBatch[{static_cast<char>(e.rec.Item()), e.rec.NumOp()}];
    EXPECT_EQ(perBatch.size(), static_cast<std::size_t>(kWriters * kBatches));
    for (const auto& [key, n] : perBatch) EXPECT_EQ(n, kBatchSize) << key.first << key.second;
    for (int w = 0; w < kWriters; ++w) {
        const auto lines = Lines(f.Path(std::string("results_") + static_cast<char>('A' + w)));
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(kBatches));
        for (const auto& l : lines) EXPECT_EQ(l.substr(0, 3), "ok ") << l;
    }

    // April: exactly the batches reported written, none after the closing,
    // and every refusal told to the person.
    const auto lines = Lines(f.Path("results_Z"));
    int ok = 0, closed = 0;
    for (const auto& l : lines) {
        if (l.rfind("ok ", 0) == 0) {
            ++ok;
        } else {
            ASSERT_EQ(l.rfind("closed 1 ", 0), 0u) << l;
            EXPECT_NE(l.find("місяць закритий для ввода проводок!"), std::string::npos) << l;
            ++closed;
        }
    }
    EXPECT_EQ(closed, 3);
    EXPECT_GE(ok, 10);
    EXPECT_EQ(CountOf(april), ok * kBatchSize);
    EXPECT_EQ(CountOf(april), aprilAtClosing);
    TTran aprilReader(f.Env(4));
    ASSERT_TRUE(aprilReader.Read());
    for (int i = 0; i < aprilReader.Count(); ++i)
        EXPECT_EQ(aprilReader.Entries()[static_cast<std::size_t>(i)].rec.NumOp(), i / kBatchSize);
}

} // namespace
} // namespace srw::test
