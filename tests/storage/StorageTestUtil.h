/*
 * Helpers shared by the storage tests. TempDir makes a unique folder under the system temporary
 * directory, removes it with its contents when it goes out of scope, and builds paths inside it
 * with operator/. ReadAll and WriteAll move whole files as raw bytes, while AppendBytes and
 * AppendText build byte images by hand. TodayBytes and ShiftMtime supply header date bytes and
 * file-time changes.
 */
#pragma once
// Temporary folders and whole-file helpers for the table engine tests.

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

namespace srw::test {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "srw-storage-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why the writable buffer from data() is
        // passed.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void AppendBytes(std::vector<std::uint8_t>& to, std::initializer_list<int> bytes) {
    // Each int is truncated to its low byte, so 0x1FF appends 0xFF.
    for (int b : bytes) to.push_back(static_cast<std::uint8_t>(b));
}

inline void AppendText(std::vector<std::uint8_t>& to, const std::string& text) { to.insert(to.end(), text.begin(), text.end()); }

// Today's date as the header stamps it.
inline void TodayBytes(std::uint8_t& y, std::uint8_t& m, std::uint8_t& d) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so only the month needs the +1.
    y = static_cast<std::uint8_t>(tm.tm_year);
    m = static_cast<std::uint8_t>(tm.tm_mon + 1);
    d = static_cast<std::uint8_t>(tm.tm_mday);
}

// Moves a file's modification time by `seconds` (index staleness tests).
inline void ShiftMtime(const std::string& path, int seconds) {
    auto t = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, t + std::chrono::seconds(seconds));
}

} // namespace srw::test
