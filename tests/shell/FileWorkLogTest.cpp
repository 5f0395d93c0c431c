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

    ASSERT_EQ(bytes.rfind("old line\r\n", 0), 0u);
    const std::string second = bytes.substr(10, bytes.find("\r\n", 10) - 10);
    // Five fields; the action in Windows-1251 ("стоп" = f1 f2 ee ef).
    EXPECT_EQ(std::count(second.begin(), second.end(), '\t'), 4);
    EXPECT_NE(second.find("\xf1\xf2\xe0\xf0\xf2 2.56h ivan"), std::string::npos);
    EXPECT_NE(bytes.find("\xf1\xf2\xee\xef - ivan\r\n"), std::string::npos);
}

TEST(FileWorkLog, LineFormat) {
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
