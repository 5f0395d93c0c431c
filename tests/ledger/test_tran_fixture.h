#pragma once
// Journal folders and transactions made in the tests of the transaction journal.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LedgerTestDir.h"
#include "ledger/JournalFiles.h"
#include "ledger/TTran.h"
#include "storage/Tdbf.h"

namespace srw::test {

inline AccountCode Code(const char* text) { return ParseCode(text); }

// A transaction with the fields most tests look at.
inline tranz MakeTran(int day, const char* debit, const char* credit, double sum, const char* doc = "1",
                      std::uint16_t numOp = 1, char task = '0', char item = 'A') {
    tranz t;
    t.SetDay(day);
    t.SetDebit(Code(debit));
    t.SetCredit(Code(credit));
    t.SetDebitLetter(' ');
    t.SetCreditLetter(' ');
    t.SetSum(sum);
    t.SetDoc(doc);
    t.SetNumOp(numOp);
    t.SetTask(static_cast<std::uint8_t>(task));
    t.SetItem(static_cast<std::uint8_t>(item));
    return t;
}

// A data folder with the journals in it (transactions and operations folders
// are the folder itself), year 2005.
struct JournalFolder {
    TempDir dir;
    ScriptedPrompt prompt{true};
    std::vector<std::string> logLines;

    JournalEnv Env(int month = 3, int version = 2) {
        JournalEnv env;
        env.tranFolder = dir.str() + "/";
        env.operFolder = dir.str() + "/";
        env.year = 2005;
        env.month = month;
        env.version = version;
        env.prompt = &prompt;
        return env;
    }
    std::string Path(const std::string& name) const { return dir.file(name); }
    std::uintmax_t Size(const std::string& name) const { return std::filesystem::file_size(dir.file(name)); }

    // Writes ledger file A of 2005 with the given closed-month bits.
    void SetClosedMonths(std::uint16_t bits) {
        Tdbf a;
        a.SetFileName(Path("mA05.dbf"));
        if (!a.OpenWrite()) {
            a.AddField("DT_SH", 'C', 0, 3);
            a.CreateFile();
        }
        a.UpdateReserved([bits](std::array<std::uint8_t, 20>& r) {
            r[0] = static_cast<std::uint8_t>(bits & 0xFF);
            r[1] = static_cast<std::uint8_t>(bits >> 8);
        });
        a.Close();
    }

    // Appends the transactions through WriteTran in one batch.
    bool Write(const std::vector<tranz>& batch, int month = 3, int version = 2) {
        TTran tt(Env(month, version));
        for (const auto& t : batch) tt.Add(t);
        return tt.WriteTran();
    }
};

} // namespace srw::test
