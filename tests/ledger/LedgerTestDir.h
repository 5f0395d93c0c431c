/*
 * Gives each test its own folder under the system temp directory and deletes it, with everything
 * inside, when the object goes out of scope. write and read move raw bytes, so tests see files
 * exactly as stored.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace srw::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random_device draws in the name make a clash between tests unlikely.
        path_ = std::filesystem::temp_directory_path() / ("srw_ledger_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights are added back first because a test may leave the folder read-only, which
        // would stop remove_all. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is blocked so that two objects cannot delete the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

} // namespace srw::test
