#pragma once
// The chart file of a year: loading, conversion of the older file, saving.
//
// Files, in the transactions folder (YY: YearSuffix of the working year):
//   "shetw" + YY + ".dbf"  the chart: 16 character fields in the order of
//                          ChartRecord.h, record data 83 bytes;
//   "shet" + YY + ".dbf"   the chart of the DOS program: the same leading
//                          fields; a shorter record reads as if padded with
//                          spaces. Only read, and converted on first use;
//   "mA" + YY + ".dbf"     General Ledger file A, whose rests are emptied
//                          after every save so that they are recalculated
//                          from the changed chart (its header keeps the
//                          closed months; only the record count changes).
//
// Reading skips deleted records and keeps at most 2 000.
//
// Saving rewrites the whole file, and another workstation may be reading or
// saving it at the same moment. The order is:
//   1. open the chart file (create it empty, exclusively, when missing) and
//      take its writer lock; a file replaced by another saver while we
//      waited is detected (the path no longer names the locked file) and
//      the new one is locked instead;
//   2. under the lock, read the records again and compare them with what
//      this chart last read or wrote (Chart::FileImage): when another
//      workstation changed the file, the user decides whether to write over
//      those changes;
//   3. write the new table to a temporary file beside it, flush it, and
//      rename it over the chart file; readers see either the old file or
//      the new one, never a half-written table;
//   4. release the lock, then empty General Ledger file A under its own lock.
// A failure before the rename leaves the file as it was; the records in
// memory stay as edited.
//
// Names are built from the year only, and joined to the folder through the
// path resolver, which finds the file whatever the case of its spelling.

#include <string>
#include <vector>

#include "ledger/Chart.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Tdbf;

struct ChartLoadReport {
    // Records loaded.
    int count = 0;
    // More than 2 000 live records: the rest were left out.
    bool overflow = false;
    // The older chart file was converted into the new one.
    bool converted = false;
    // Outcome of that conversion's save (ok when there was none).
    Result conversion;
};

class ChartFile {
public:
    // `folder`: the transactions folder as a platform path ("" for the
    // current folder).
    ChartFile(std::string folder, int year);

    std::string ChartName() const;         // "shetw" + YY + ".dbf"
    std::string OldChartName() const;      // "shet" + YY + ".dbf"
    std::string LedgerRestsName() const;   // "mA" + YY + ".dbf"
    int Year() const { return year_; }

    // Reloads the chart (the older file when `useOldChart`, the setting
    // "использовать старый План счетов"). Shows "превышено максимальное
    // количество счетов" when records were left out and "не найден План
    // счетов!" when there are none, as errors through `prompt`. A missing
    // chart file is not created. Without `convertOldChart` nothing is
    // written at all: an older chart found in place of the new one is only
    // read (the program's start), and the first save writes the new file.
    ChartLoadReport Load(Chart& chart, bool useOldChart, UserPrompt& prompt, Lang lang, bool convertOldChart = true);

    // Writes all records (see above) and empties the General Ledger rests
    // of the year. The lock wait and the question about another
    // workstation's changes go through `prompt`.
    Result Save(Chart& chart, UserPrompt& prompt, Lang lang);

    // The chart's record data as one string, as FileImage keeps it.
    static std::string ImageOf(const std::vector<ChartRecord>& records);

private:
    std::string PathOf(const std::string& name) const;
    // Live records of an open table, at most 2 000; `overflow` set when
    // there were more.
    static std::vector<ChartRecord> ReadRecords(Tdbf& table, bool* overflow);
    bool ReadFile(const std::string& name, std::vector<ChartRecord>& out, bool* overflow) const;
    bool Exists(const std::string& name) const;
    Result WriteTemporary(const std::string& tmpPath, const std::vector<ChartRecord>& records, Lang lang) const;
    Result EmptyLedgerRests(UserPrompt& prompt, Lang lang) const;

    std::string folder_;
    int year_;
};

} // namespace srw
