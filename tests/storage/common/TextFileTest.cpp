/*
 * Tests the text file helpers and Wait, each file test working in a fresh temporary folder that
 * TearDown removes. WriteTextFile replaces the whole file byte-exactly, and AppendTextFile creates
 * the file and then adds to it. ReadTextFile stops at kTextFileLimit bytes and returns an empty
 * string for a missing file. A failed write or append returns a false Result whose message uses
 * the requested language.
 */
#include "storage/common/TextFile.h"
#include "storage/common/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

namespace srw {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps separate runs from sharing a folder.
        dir_ = fs::temp_directory_path() / ("srw_textfile_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(TextFileTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::string path = Path("notes.txt");
    // The explicit length 14 keeps the embedded NUL and the bytes after it, which a C-string
    // constructor would cut off.
    const std::string bytes("line\r\n\0\xF0\xFF end", 14);
    ASSERT_TRUE(WriteTextFile(path, bytes));
    EXPECT_EQ(ReadTextFile(path), bytes);
    ASSERT_TRUE(WriteTextFile(path, "short"));
    EXPECT_EQ(ReadTextFile(path), "short");
    // Exactly one entry remains in the folder, so neither write left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(TextFileTest, AppendCreatesThenAppends) {
    const std::string path = Path("log.txt");
    ASSERT_TRUE(AppendTextFile(path, "a\n"));
    ASSERT_TRUE(AppendTextFile(path, "b\n"));
    EXPECT_EQ(ReadTextFile(path), "a\nb\n");
}

TEST_F(TextFileTest, ReadIsCappedAndMissingFilesAreEmpty) {
    const std::string path = Path("big.txt");
    std::string big(300000, 'x');
    big[kTextFileLimit - 1] = 'L';
    ASSERT_TRUE(WriteTextFile(path, big));
    const std::string read = ReadTextFile(path);
    EXPECT_EQ(read.size(), 256000u);
    EXPECT_EQ(read.back(), 'L');
    EXPECT_EQ(ReadTextFile(Path("missing.txt")), "");
}

TEST_F(TextFileTest, FailuresAreReportedInTheLanguage) {
    const Result w = WriteTextFile(Path("no/such/folder.txt"), "x", Lang::Russian);
    EXPECT_FALSE(w);
    EXPECT_NE(w.message().find("Не удалось записать файл"), std::string::npos);
    // With no language argument the message uses the default wording, checked here by its opening
    // words.
    const Result a = AppendTextFile(Path("no/such/folder.txt"), "x");
    EXPECT_FALSE(a);
    EXPECT_NE(a.message().find("Не вдалося"), std::string::npos);
}

TEST(Wait, SleepsAtLeastTheTime) {
    const auto start = std::chrono::steady_clock::now();
    Wait(0.02);
    // A negative wait returns at once; only a lower bound is checked because sleeping can overrun.
    Wait(-1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

} // namespace
} // namespace srw
