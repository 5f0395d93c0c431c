#pragma once
// Shared by the closing and year-end tests: a temporary data folder, file A
// built by hand, the settings of a session and a prompt that answers from a
// script and remembers what it was told.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "storage/Tdbf.h"
#include "storage/common/UserPrompt.h"

namespace srw::closing_test {

class DataDir {
public:
    DataDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("srw_closing_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Folder() const { return path_.string() + "/"; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void AddLedgerFields(Tdbf& t) {
    t.AddField("SH", 'C', 0, 3);
    t.AddField("SUBSH", 'C', 0, 3);
    t.AddField("MONTH", 'C', 0, 1);
    for (const char* f : {"DEBET", "CREDIT", "SLDDT", "SLDCT"}) t.AddField(f, 'C', 0, 8);
}

// File A with `records` records (codes "1".."n", month 1), header bytes
// 12-13 set to `bits`, byte 14 to a mark that must survive, and an old
// update date so that a changed date is seen.
inline void MakeFileA(const std::string& path, int records, std::uint16_t bits) {
    {
        Tdbf t;
        t.SetFileName(path);
        AddLedgerFields(t);
        t.CreateFile();
        for (int i = 1; i <= records; ++i) {
            t.ClearBuffer();
            t.SetField("SH", std::to_string(i));
            t.SetRaw("MONTH", std::string(1, '\x01'));
            t.SetDouble("DEBET", i * 10.0);
            t.Append();
        }
        t.Close();
    }
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const char patch[] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8), '\x5A'};
    f.seekp(12);
    f.write(patch, 3);
    const char date[] = {99, 1, 2};
    f.seekp(1);
    f.write(date, 3);
}

inline std::uint16_t BitsOf(const std::string& path) {
    const auto b = Bytes(path);
    return static_cast<std::uint16_t>(b.at(12) | (b.at(13) << 8));
}

inline std::uint32_t CountOf(const std::string& path) {
    const auto b = Bytes(path);
    return b.at(4) | (b.at(5) << 8) | (b.at(6) << 16) | (static_cast<std::uint32_t>(b.at(7)) << 24);
}

inline JournalEnv EnvFor(const DataDir& dir, int year, int month, Lang lang = Lang::Russian) {
    JournalEnv env;
    env.tranFolder = dir.Folder();
    env.operFolder = dir.Folder();
    env.year = year;
    env.month = month;
    env.lang = lang;
    return env;
}

// A company of 2025 in `dir`: accounts 10 (active) and 40 (passive), and a
// January journal, saved an hour ago, with one transaction of 250 from each
// of `debits` to 40. False when a file could not be written.
inline bool WriteSmallYear(const DataDir& dir, std::initializer_list<const char*> debits) {
    Chart chart;
    for (const char* code : {"10", "40"}) {
        ChartRecord r;
        r.SetCode(AccountCode::FromParts(code, ""));
        r.SetType(code[0] == '1' ? 'A' : 'P');
        chart.InsertAccount(r);
    }
    ScriptedPrompt quiet;
    if (!ChartFile(dir.Folder(), 2025).Save(chart, quiet, Lang::Russian).ok()) return false;
    const std::string journal = JournalFileName(EnvFor(dir, 2025, 1), JournalKind::Accounting, 2025, 1);
    {
        Tdbf jan;
        jan.SetFileName(journal);
        AddJournalFields(jan, 0);
        if (!jan.CreateFile()) return false;
        for (const char* debit : debits) {
            jan.ClearBuffer();
            jan.SetRaw("DAY", std::string(1, '\x05'));
            jan.SetField("DT_SH", debit);
            jan.SetField("KT_SH", "40");
            jan.SetDouble("SUM", 250);
            if (!jan.Append()) return false;
        }
    }
    std::error_code ec;
    std::filesystem::last_write_time(journal, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1),
                                     ec);
    return !ec;
}

// rights: 0 chief, 1 accountant, 2 view.
inline Options SettingsWith(int rights, bool canRecalc = true) {
    Options o;
    o.Set("cfgRights", std::to_string(rights));
    o.SetBool("CanRecalcMB", canRecalc);
    return o;
}

// Answers questions in order from a script (then `fallback`), and keeps
// every text it was shown or asked.
class ScriptPrompt final : public UserPrompt {
public:
    explicit ScriptPrompt(std::deque<bool> answers = {}, bool fallback = false)
        : answers_(std::move(answers)), fallback_(fallback) {}
    void Message(MessageKind kind, std::string_view text) override {
        messages.emplace_back(text);
        kinds.push_back(kind);
    }
    bool OkCancel(std::string_view text) override { return Answer(text); }
    bool YesNo(std::string_view text) override { return Answer(text); }
    std::optional<std::string> AskValue(std::string_view q, std::string_view) override {
        questions.emplace_back(q);
        return std::nullopt;
    }
    bool Interactive() const override { return true; }

    std::vector<std::string> messages;
    std::vector<MessageKind> kinds;
    std::vector<std::string> questions;

private:
    bool Answer(std::string_view text) {
        questions.emplace_back(text);
        if (answers_.empty()) return fallback_;
        const bool a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<bool> answers_;
    bool fallback_;
};

} // namespace srw::closing_test
