#pragma once
// Small directory tables and registries made by the tests of the analytic
// directories, in a fresh folder.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ledger/LedgerTestDir.h"
#include "ledger/Tans.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"

namespace srw::test {

struct FieldDef {
    const char* name;
    char type;
    int length;
    int decimals = 0;
};

// A table with these fields; each row gives the raw bytes of every field
// (shorter values are padded by SetRaw with zero bytes, so pass blanks
// where the file should hold blanks). Rows listed in `deleted` (1-based)
// are marked deleted.
inline void MakeTable(const std::string& path, const std::vector<FieldDef>& fields,
                      const std::vector<std::vector<std::string>>& rows, const std::set<int>& deleted = {}) {
    Tdbf t;
    t.SetFileName(path);
    for (const auto& f : fields) ASSERT_TRUE(t.AddField(f.name, f.type, f.decimals, f.length));
    ASSERT_TRUE(t.CreateFile());
    int n = 0;
    for (const auto& row : rows) {
        t.ClearBuffer();
        for (std::size_t i = 0; i < row.size(); ++i) t.SetRaw(static_cast<int>(i), row[i]);
        ASSERT_TRUE(t.Append());
        if (deleted.count(++n)) {
            ASSERT_TRUE(t.DeleteRecord(n));
        }
    }
    t.Close();
    PathResolver::ForgetCache();
}

inline std::string Padded(const std::string& text, std::size_t n) {
    std::string s = text;
    s.resize(n, ' ');
    return s;
}

inline std::string DoubleBytes(double v) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}

inline std::string U16(std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
inline std::string I32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// A registry in the folder and a TANS over it (data, current and
// description folders all the temporary folder, FORM below it).
struct Registry {
    TempDir dir;
    ScriptedPrompt prompt;
    std::unique_ptr<TANS> ans;

    explicit Registry(int year = 2004, int month = 3) {
        std::filesystem::create_directories(dir.file("FORM"));
        TansSettings s;
        s.currentFolder = dir.str();
        s.dataFolder = dir.str();
        s.descriptorFolder = dir.file("FORM");
        s.year = year;
        s.month = month;
        ans = std::make_unique<TANS>(s, prompt);
    }
    // Writes the registry file of the year with these entries.
    void Write(const std::vector<DirectoryEntry>& entries, int year = 2004) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& e : entries) {
            const std::string_view b = e.bytes();
            rows.push_back({std::string(b.substr(0, 1)), std::string(b.substr(1, 30)), std::string(b.substr(31, 64)),
                            std::string(b.substr(95, 1)), std::string(b.substr(96, 1)), std::string(b.substr(97, 32)),
                            std::string(b.substr(129, 8))});
        }
        const std::string yy = year >= 2000 ? (year < 2010 ? "0" : "") + std::to_string(year - 2000)
                                            : std::to_string(year - 1900);
        MakeTable(dir.file("answ" + yy + ".dbf"),
                  {{"CODE", 'C', 1}, {"NAME", 'C', 30}, {"PATH", 'C', 64}, {"TYPE", 'C', 1},
                   {"FNUM", 'C', 1}, {"DEFS", 'C', 32}, {"FNMS", 'C', 8}},
                  rows);
    }
};

} // namespace srw::test
