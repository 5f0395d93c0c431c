#pragma once
// General Ledger files A, B and C of a year, and the stamps that say what
// each computed month of file A was computed from.
//
// All four are dBASE III tables of the transactions folder, every field of
// type C, binary values raw and little-endian (doubles in 8 bytes, the month
// in one byte 0-12). YY is YearSuffix of the year.
//
// File A, "mA" + YY + ".dbf", record data 39 bytes:
//    0 SH 3 | 3 SUBSH 3 | 6 MONTH 1 | 7 DEBET 8 | 15 CREDIT 8 | 23 SLDDT 8 | 31 SLDCT 8
// Positional: consecutive blocks of N records, N the chart rows, one record
// per row in chart order; block k is month k. Header bytes 12-13 are the
// closed-month set (JournalFiles.h), owned by month closing: this code never
// writes a header image of its own, the table engine rewrites only bytes
// 1-7 under the writer lock, so the bits survive every recalculation.
// A block is trusted only when its codes are the chart's codes in the
// chart's order: a chart edited after the block was written (rows inserted,
// removed, moved) would otherwise hand one account another's figures.
//
// File B, "mB" + YY + ".dbf", record data 21 bytes:
//    0 MONTH 1 | 1 DT_SH 3 | 4 DT_SUB 3 | 7 CT_SH 3 | 10 CT_SUB 3 | 13 SUM 8
// Ordered by month. Header bytes 16-23 are the goods period (GoodsPeriod.h),
// kept by the engine in the same way.
//
// File C, "mC" + YY + ".dbf", record data 15 bytes:
//    0 SH 3 | 3 SUBSH 3 | 6 MONTH 1 | 7 SUM 8
// At most one live record per code and month.
//
// Stamps, "mS" + YY + ".dbf", record data 33 bytes, record k = month k:
//    0 MONTH 1 | 1 JSIZE 8 | 9 JTIME 8 | 17 ABLOCK 8 | 25 CHART 8
// JSIZE and JTIME: size and modification time (ns) of the month's journal
// taken before it was read (-1 and 0 when there was none; JTIME 0 also
// marks a journal touched within two seconds of the stamp, whose time may
// not move on a change in the same clock tick: such a month is always
// stale). ABLOCK: a hash of the block of file A written with it; CHART: a
// hash of the chart it was computed with. A month is current only while
// all four still hold - file times of file A say nothing (closing a month
// rewrites its header), and a journal saved while the month was being
// computed shows a newer size or time than its stamp.
//
// Writers order: stamps of months >= M are dropped first, then B, then A,
// then the stamp of M. Whatever fails in between leaves month M stale.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/AccountCode.h"
#include "storage/Tdbf.h"
#include "storage/common/Lang.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Chart;

struct mbrec {
    static constexpr int kDataSize = 39;
    AccountCode code;
    int month = 0;
    double debet = 0, credit = 0, slddt = 0, sldct = 0;
    std::string Encode() const;
    static mbrec Decode(const std::uint8_t* data);
};

struct mbkorrec {
    static constexpr int kDataSize = 21;
    int month = 0;
    AccountCode debit, credit;
    double sum = 0;
    std::string Encode() const;
    void EncodeTo(char* data) const;   // kDataSize bytes, no allocation
    static mbkorrec Decode(const std::uint8_t* data);
};

struct mbexprec {
    static constexpr int kDataSize = 15;
    AccountCode code;
    int month = 0;
    double sum = 0;
    std::string Encode() const;
    static mbexprec Decode(const std::uint8_t* data);
};

struct MonthStamp {
    static constexpr int kDataSize = 33;
    int month = 0;
    std::int64_t journalSize = -1;
    std::int64_t journalTime = 0;
    std::uint64_t blockHash = 0;
    std::uint64_t chartHash = 0;
    bool operator==(const MonthStamp&) const = default;
    std::string Encode() const;
    static MonthStamp Decode(const std::uint8_t* data);
};

enum class ReadState { Missing, Ok, Failed };

class LedgerFile {
public:
    // `folder`: the transactions folder as a platform path ending in "/",
    // or empty for the current folder.
    LedgerFile(std::string folder, int year);

    // "mA05.dbf" and so on; Path joins the folder.
    std::string Name(char letter) const;
    std::string Path(char letter) const;
    int Year() const { return year_; }
    const std::string& Folder() const { return folder_; }

    // Adds the fields of file A, B, C or S to a table being built.
    static void AddFields(Tdbf& table, char letter);
    // Opens the file for writing, creating it (race-free) when missing.
    bool OpenOrCreate(Tdbf& table, char letter) const;

    // Live records of a file; Missing when there is none.
    ReadState ReadA(std::vector<mbrec>& out) const;
    ReadState ReadB(std::vector<mbkorrec>& out) const;
    ReadState ReadC(std::vector<mbexprec>& out) const;
    ReadState ReadStamps(std::vector<MonthStamp>& out) const;
    // Raw record data (flag excluded) of file A, one string per record.
    ReadState ReadRawA(std::vector<std::string>& out) const;

    // The number of leading blocks of file A whose codes are the chart's.
    static int ValidBlocks(const std::vector<mbrec>& a, const Chart& chart);
    static std::uint64_t BlockHash(const std::vector<std::string>& raw, int block, int rows);
    // The same hash of one block's records, their data one after another.
    static std::uint64_t BlockHash(std::string_view records);
    static std::uint64_t ChartHash(const Chart& chart);

    // Takes the writer lock: an interactive prompt is asked `retryText`
    // (OK retries, Cancel gives up); a batch prompt waits with back-off.
    static bool Lock(Tdbf& table, std::string_view tableName, std::string_view retryText, UserPrompt* prompt);

    // The stamp file cut to the first `months` records (months >= that
    // become stale); false when the file could not be written. A file that
    // holds no more is left untouched.
    bool DropStamps(int months, UserPrompt* prompt) const;
    // Writes the stamp of its month, cutting later ones.
    bool WriteStamp(const MonthStamp& stamp, UserPrompt* prompt) const;

private:
    template <class Rec>
    ReadState ReadAll(char letter, std::vector<Rec>& out) const;

    std::string folder_;
    int year_;
};

// "ошибка открытия " + name.
std::string OpenErrorText(Lang lang, std::string_view name);

} // namespace srw
