/*
 * Builds a small company for the analytic rests tests: chart rows and journal transactions from
 * short descriptions, and a Company that ties a temporary folder, a prompt, a status sink and the
 * chart into the calculator's environment. A test assigns the chart, posts batches month by month
 * with Post, runs the calculator on env, then reads a rests file back with RestsFile, Bytes and
 * LastMonthByte. Journals and rests files are always of 2005, and the working month is 12.
 */
#pragma once
// A small company for the analytic rests tests: a chart, a data folder with
// month journals of 2005, and the environment of the analytic calculator.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "balances/TAnCalc.h"
#include "ledger/Chart.h"
#include "ledger/LedgerTestDir.h"
#include "ledger/TTran.h"
#include "storage/Tdbf.h"
#include "storage/common/UserPrompt.h"

namespace srw::ancalc_test {

inline AccountCode Code(const char* text) { return ParseCode(text); }

// letter2 defaults to a blank, so most rows have only a first analytic directory letter.
inline ChartRecord Row(const char* code, char type, char letter, std::uint8_t flags, char letter2 = ' ') {
    ChartRecord r;
    r.SetCode(Code(code));
    r.SetType(type);
    r.SetDirectory(letter);
    r.SetDirectory2(letter2);
    r.SetFlags(flags);
    return r;
}

constexpr std::uint8_t kRecalc = ChartRecord::kRecalcWithLedger;
constexpr std::uint8_t kPerDoc = ChartRecord::kPerDocument;
constexpr std::uint8_t kQty = ChartRecord::kQuantities;

// One side of a transaction; Side{"10"} is account 10 with a blank letter and object 0.
struct Side {
    const char* code;
    char letter = ' ';
    std::uint16_t object = 0;
};

// Only the sides, the sum, the quantity and the document vary; every transaction is on day 1, task
// '0', item 'A', operation 1, with blank second letters.
inline tranz Tran(Side debit, Side credit, double sum, const char* doc = "", double nn = 0) {
    tranz t;
    t.SetDay(1);
    t.SetDebit(Code(debit.code));
    t.SetCredit(Code(credit.code));
    t.SetDebitLetter(static_cast<std::uint8_t>(debit.letter));
    t.SetCreditLetter(static_cast<std::uint8_t>(credit.letter));
    t.SetDebitObject(debit.object);
    t.SetCreditObject(credit.object);
    t.SetDebitLetter2(' ');
    t.SetCreditLetter2(' ');
    t.SetSum(sum);
    t.SetQuantity(nn);
    t.SetDoc(doc);
    t.SetTask('0');
    t.SetItem('A');
    t.SetNumOp(1);
    return t;
}

class Company {
public:
    // The prompt and status pointers in env refer to this object's own members, so env is only
    // usable while this Company lives.
    explicit Company(std::vector<ChartRecord> rows) {
        chart.Assign(std::move(rows));
        env.journal.tranFolder = dir.str() + "/";
        env.journal.operFolder = dir.str() + "/";
        env.journal.year = 2005;
        env.journal.month = 12;
        env.journal.version = 2;
        env.journal.prompt = &prompt;
        env.journal.status = &status;
        env.chart = &chart;
        env.lockWaitMs = 200;
    }

    // Appends to the month's journal; the journal is then dated an hour
    // back, as one written long before the calculation.
    bool Post(int month, const std::vector<tranz>& batch, bool age = true) {
        TTran tt(env.journal);
        tt.SetMonth(month);
        for (const auto& t : batch) tt.Add(t);
        // On a failed write the journal is not aged and false is returned.
        if (!tt.WriteTran()) return false;
        if (age) Age(month);
        return true;
    }
    void Age(int month) {
        std::filesystem::last_write_time(Journal(month),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string Journal(int month) const {
        return JournalFileName(env.journal, JournalKind::Accounting, 2005, month);
    }
    std::string RestsFile(char letter, const char* code) const {
        return dir.file(RestsFileBaseName(static_cast<std::uint8_t>(letter), Code(code), env.keyRule, 2005));
    }
    std::string Bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    int LastMonthByte(char letter, const char* code) const {
        const std::string b = Bytes(RestsFile(letter, code));
        // Byte 12 of the rests file as 0..255; -1 when the file is 12 bytes or shorter, which
        // includes a missing file, since Bytes then returns an empty string.
        return b.size() > 12 ? static_cast<unsigned char>(b[12]) : -1;
    }

    test::TempDir dir;
    ScriptedPrompt prompt{true};
    NullStatusSink status;
    Chart chart;
    AnEnv env;
};

} // namespace srw::ancalc_test
