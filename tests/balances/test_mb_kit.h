/*
 * Builds small ledgers on disk for the balance tests: Row, Code and Tr make chart rows, account
 * codes and journal transactions. A Company owns a fresh temporary folder, a chart and the
 * environment that points at both, and writes month journals into that folder. After a
 * calculation, Bytes reads a ledger file whole, Records splits that image into raw records by its
 * DBF header, and D, C6 and M build the expected record bytes to compare against.
 */
#pragma once
// A small company on disk for the General Ledger tests: a temporary data
// folder, a chart built in memory, journals written record by record.

#include <sys/stat.h>
#include <sys/time.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "balances/MbCalc.h"
#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/Tdbf.h"

namespace srw::mbtest {

// The debet and credit given here become the account's opening rests, as month 0 of the ledger
// reports them.
inline ChartRecord Row(const char* sh, const char* sub, char type, std::uint8_t flags = 0, double debet = 0,
                       double credit = 0) {
    ChartRecord r;
    r.SetCode(AccountCode::FromParts(sh, sub));
    r.SetType(type);
    r.SetFlags(flags);
    r.SetDebet(debet);
    r.SetCredit(credit);
    return r;
}

inline AccountCode Code(const char* sh, const char* sub = "") { return AccountCode::FromParts(sh, sub); }

inline tranz Tr(const AccountCode& dt, const AccountCode& ct, double sum, int day = 1) {
    tranz t;
    // Blanks the whole record first, so every byte no setter below touches, such as the directory
    // letters, stays a space.
    std::memset(t.bytes.data(), ' ', tranz::kSize);
    t.SetDay(day);
    t.SetDebit(dt);
    t.SetCredit(ct);
    t.SetDebitObject(0);
    t.SetCreditObject(0);
    t.SetNumOp(0);
    t.SetSum(sum);
    t.SetQuantity(0);
    t.SetQuantity2(0);
    t.SetSum2(0);
    return t;
}

class Company {
public:
    explicit Company(int year = 2024) {
        // The counter together with the process id gives each Company its own folder, even two in
        // one test.
        static int serial = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("srw_mb_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        env.journal.tranFolder = dir_.string() + "/";
        env.journal.operFolder = env.journal.tranFolder;
        env.journal.year = year;
        env.journal.month = 12;
        env.journal.version = 2;
        env.journal.lang = Lang::Russian;
        // env keeps the addresses of this object's prompt and chart, so it stays valid only while
        // this Company lives.
        env.journal.prompt = &prompt;
        env.chart = &chart;
    }
    ~Company() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }

    // Appends records to a month's journal, created when missing; the file
    // time is then set a minute back, as a journal that was saved earlier.
    void Post(int month, const std::vector<tranz>& list, bool settle = true) {
        Tdbf t;
        const std::string name = JournalFileName(env.journal, JournalKind::Accounting, env.journal.year, month);
        t.SetFileName(name);
        if (!t.OpenWrite()) {
            AddJournalFields(t, 2);
            t.CreateFile();
        }
        for (const tranz& r : list) t.AppendData(r.data());
        t.Close();
        if (settle) Age(name, 60);
    }
    // Sets access and modification times alike to now minus the given seconds.
    void Age(const std::string& path, int seconds) {
        struct timeval tv[2];
        gettimeofday(&tv[0], nullptr);
        tv[0].tv_sec -= seconds;
        tv[1] = tv[0];
        utimes(path.c_str(), tv);
    }
    std::string Journal(int month) const {
        return JournalFileName(env.journal, JournalKind::Accounting, env.journal.year, month);
    }
    LedgerFile Files() const { return LedgerFile(env.journal.tranFolder, env.journal.year); }
    std::string Bytes(char letter) const {
        // A missing file yields an empty string, which Records turns into no records.
        std::ifstream in(Files().Path(letter), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path& Dir() const { return dir_; }

    Chart chart;
    ScriptedPrompt prompt{true};
    MbEnv env;

private:
    std::filesystem::path dir_;
};

// A person who answers every question with No / Cancel.
class RefusingPerson final : public UserPrompt {
public:
    void Message(MessageKind, std::string_view) override { ++messages; }
    bool OkCancel(std::string_view) override { ++questions; return false; }
    bool YesNo(std::string_view) override { ++questions; return false; }
    std::optional<std::string> AskValue(std::string_view, std::string_view) override { return std::nullopt; }
    bool Interactive() const override { return true; }
    int messages = 0, questions = 0;
};

// The records of a DBF image (flags included), from its header.
inline std::vector<std::string> Records(const std::string& file) {
    std::vector<std::string> out;
    if (file.size() < 32) return out;
    // Little-endian header fields: bytes 4 to 7 count the records, 8 to 9 give the header length,
    // 10 to 11 the record length; the top byte is widened before the 24-bit shift, which would
    // overflow int.
    const std::uint32_t count = static_cast<std::uint8_t>(file[4]) | static_cast<std::uint8_t>(file[5]) << 8 |
                                static_cast<std::uint8_t>(file[6]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[7])) << 24;
    const std::size_t header = static_cast<std::uint8_t>(file[8]) | static_cast<std::uint8_t>(file[9]) << 8;
    const std::size_t length = static_cast<std::uint8_t>(file[10]) | static_cast<std::uint8_t>(file[11]) << 8;
    // Record i starts at header + i * length; for file A the length is 40, the deletion byte plus
    // 39 field bytes.
    for (std::uint32_t i = 0; i < count; ++i) out.push_back(file.substr(header + i * length, length));
    return out;
}

// Byte builders written out independently of the encoders under test.
inline std::string D(double v) {
    // The double's own 8 bytes in host byte order.
    std::string s(8, '\0');
    std::memcpy(s.data(), &v, 8);
    return s;
}
inline std::string C6(const char* sh, const char* sub) {
    // Each part is padded with spaces to 3 bytes: C6("10", "1") gives "10 1  ".
    std::string s = std::string(sh) + std::string(3 - std::strlen(sh), ' ');
    return s + std::string(sub) + std::string(3 - std::strlen(sub), ' ');
}
// The month as a raw byte, so month 2 is byte 2, not the digit.
inline std::string M(int month) { return std::string(1, static_cast<char>(month)); }

} // namespace srw::mbtest
