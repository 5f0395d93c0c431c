/*
 * Exercises FileWorkLog, which appends tab-separated lines to a log file in a given folder,
 * encoded as Windows-1251 with CRLF ends, and reads its tail back as UTF-8. Appends are checked
 * from several forked processes and against a write lock held on the file. An appender waits up to
 * setLockWaitMs and then gives up without writing. A line that waited while the file was unlinked
 * must land in the new file. Delete and its localized texts are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "shell/FileWorkLog.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

TEST(FileWorkLog, AppendsTabSeparatedWindows1251LinesWithCrLf) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("srw_log_" + std::to_string(rd()));
    fs::create_directories(dir);
    {
        std::ofstream(dir / "srw.log", std::ios::binary) << "old line\r\n";  // found whatever its case
        FileWorkLog log(dir);
        EXPECT_EQ(log.path().filename(), "srw.log");
        ASSERT_TRUE(log.Append("старт 2.56h ivan"));
        ASSERT_TRUE(log.Append("стоп - ivan"));
    }
    std::ifstream in(dir / "srw.log", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(dir);

    // rfind with position 0 can only match at the start, so this shows Append kept the existing
    // content instead of truncating it.
    ASSERT_EQ(bytes.rfind("old line\r\n", 0), 0u);
    // The old line is 8 bytes plus CRLF, so the first appended line starts at offset 10.
    const std::string second = bytes.substr(10, bytes.find("\r\n", 10) - 10);
    // Five fields; the action in Windows-1251 ("стоп" = f1 f2 ee ef).
    EXPECT_EQ(std::count(second.begin(), second.end(), '\t'), 4);
    EXPECT_NE(second.find("\xf1\xf2\xe0\xf0\xf2 2.56h ivan"), std::string::npos);
    EXPECT_NE(bytes.find("\xf1\xf2\xee\xef - ivan\r\n"), std::string::npos);
}

TEST(FileWorkLog, LineFormat) {
    // std::tm counts months from 0 and years from 1900, so this is 5 March 2024 at 09:07:03. A
    // tm_isdst of -1 lets mktime decide daylight saving time itself.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    t.tm_sec = 3;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    EXPECT_EQ(FileWorkLog::FormatLine(when, "olga", "pc1", "/data", "a\tb"),
              "05.03.2024 09:07:03\tolga\tpc1\t/data\ta b");  // a tab inside a field would shift the columns
}

} // namespace
} // namespace srw

// --- appending under concurrency, the tail, deleting ----------------------

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <thread>

#include "shell/LogEntry.h"

namespace srw {
namespace {

// Gives each test its own folder. The log name is spelled in capitals here, and Bytes returns an
// empty string when the file does not exist.
class LogFolder : public ::testing::Test {
protected:
    LogFolder() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("srw_log_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~LogFolder() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Bytes() const {
        std::ifstream in(dir / "SRW.LOG", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& bytes) const { std::ofstream(dir / "SRW.LOG", std::ios::binary) << bytes; }
    fs::path dir;
};

TEST_F(LogFolder, ConcurrentAppendersLoseAndTearNoLine) {
    constexpr int kProcesses = 6;
    constexpr int kLines = 150;
    // Long lines: a torn or interleaved write would show as a broken line.
    const std::string padding(300, 'x');
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            FileWorkLog log(dir);
            int failures = 0;
            for (int i = 0; i < kLines; ++i)
                if (!log.Append("p" + std::to_string(p) + " n" + std::to_string(i) + " " + padding)) ++failures;
            // _exit leaves the child without running the rest of the test or the fixture
            // destructor, which would otherwise delete the folder the other processes are still
            // writing to.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string bytes = Bytes();
    std::map<int, std::vector<int>> seen;  // process -> line numbers in file order
    std::size_t lines = 0;
    for (const LogEntry& e : LogEntry::ParseLines(bytes)) {
        ++lines;
        ASSERT_TRUE(e.when.has_value()) << e.dateTime;
        int p = -1, n = -1;
        char pad[400] = {};
        ASSERT_EQ(std::sscanf(e.action.c_str(), "p%d n%d %399s", &p, &n, pad), 3) << e.action;
        ASSERT_EQ(std::string(pad), padding);
        seen[p].push_back(n);
    }
    // Parsed entries and newline bytes must both equal 6 × 150 = 900, so no line was merged with
    // another or split.
    EXPECT_EQ(lines, static_cast<std::size_t>(kProcesses * kLines));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kProcesses * kLines);
    for (int p = 0; p < kProcesses; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(kLines)) << "process " << p;
        for (int i = 0; i < kLines; ++i) EXPECT_EQ(seen[p][i], i);  // each process's lines in its own order
    }
}

TEST_F(LogFolder, BusyLogIsWaitedForAndThenGivenUp) {
    Write("");
    const int fd = ::open((dir / "SRW.LOG").c_str(), O_RDWR);
    // Zero-initialized, the lock starts at offset 0 with length 0, which covers the whole file.
    struct flock lock{};
    // An open-file-description lock conflicts with locks on other descriptions even inside one
    // process, so the test can stand in for another workstation without forking.
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);  // another workstation holds the log
    FileWorkLog log(dir);
    log.setLockWaitMs(50);
    // With a 50 ms wait the append gives up, reports failure and leaves the file as it was.
    EXPECT_FALSE(log.Append("never"));
    EXPECT_EQ(Bytes(), "");
    // Released while an appender waits: the line goes in.
    log.setLockWaitMs(5000);
    // The release comes after 100 ms, well inside the 5000 ms wait.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
    });
    EXPECT_TRUE(log.Append("after the wait"));
    later.join();
    ::close(fd);
    EXPECT_NE(Bytes().find("after the wait\r\n"), std::string::npos);
}

TEST_F(LogFolder, LineWaitingWhileTheLogIsDeletedLandsInTheNewLog) {
    FileWorkLog log(dir);
    ASSERT_TRUE(log.Append("old"));
    // Hold the lock the way DeleteLog does, let an appender open the file and
    // wait, then remove the name and release.
    const int fd = ::open((dir / "SRW.LOG").c_str(), O_RDWR);
    struct flock lock{};
    lock.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    bool appended = false;
    std::thread appender([&] { appended = log.Append("waited"); });
    // The pause gives the appender time to open the file and block on the lock before the name is
    // removed.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(::unlink((dir / "SRW.LOG").c_str()), 0);
    lock.l_type = F_UNLCK;
    ::fcntl(fd, F_OFD_SETLK, &lock);
    ::close(fd);
    appender.join();
    EXPECT_TRUE(appended);
    const std::string bytes = Bytes();
    // The first line is gone, so the waiting line was written to a freshly created file and not to
    // the unlinked one.
    EXPECT_EQ(bytes.find("old"), std::string::npos);
    EXPECT_NE(bytes.find("waited\r\n"), std::string::npos);
}

TEST_F(LogFolder, DeleteLog) {
    FileWorkLog log(dir);
    // With no log yet, deleting fails and the Result carries the Russian message.
    Result r = log.Delete(Lang::Russian);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message().find("Не удалось удалить Файл протокола!"), std::string::npos);
    ASSERT_TRUE(log.Append("x"));
    EXPECT_TRUE(log.Delete(Lang::Russian));
    EXPECT_FALSE(fs::exists(dir / "SRW.LOG"));
    EXPECT_EQ(FileWorkLog::DeletedText(Lang::Russian), "Файл протокола удален успешно!");
    EXPECT_EQ(FileWorkLog::DeletedText(Lang::Ukrainian), "Файл протоколу ліквідовано!");
    EXPECT_EQ(log.ReadTail(), "");  // a missing log reads as empty
}

TEST_F(LogFolder, TailKeepsOnlyCompleteLines) {
    // Builds line n padded with 'a' to exactly width bytes, CRLF included: for width 100, that is
    // 98 bytes of text plus CRLF.
    auto line = [](int n, std::size_t width) {
        std::string s = "L" + std::to_string(n) + " ";
        s.resize(width - 2, 'a');
        return s + "\r\n";
    };
    struct Case {
        const char* what;
        std::string file;
        std::string tail;
    };
    std::string lines100;  // twenty lines of 100 bytes: exactly 2000 bytes
    for (int i = 0; i < 20; ++i) lines100 += line(i, 100);
    const std::vector<Case> cases = {
        {"short log: all of it", line(1, 50) + line(2, 60), line(1, 50) + line(2, 60)},
        {"exactly 2000 bytes: the first line is whole", lines100, lines100},
        {"a cut first line is dropped", "zz" + lines100, lines100.substr(100)},
        {"a cut that falls right after a line end keeps the next line", line(0, 100) + lines100, lines100},
        {"an unfinished last line is not shown", line(1, 50) + "half a li", line(1, 50)},
        {"Windows-1251 becomes UTF-8", "\xf1\xf2\xee\xef\r\n", "стоп\r\n"},
    };
    FileWorkLog log(dir);
    for (const Case& c : cases) {
        Write(c.file);
        EXPECT_EQ(log.ReadTail(), c.tail) << c.what;
    }
}

} // namespace
} // namespace srw
