#pragma once
// Analytic rests files and analytic year files: names, layouts, stamps.
//
// Rests file, one per account and analytic level, in the transactions
// folder: "r" + directory letter + account key + YY + ".dbf". The key comes
// from the short-key setting (RestName22 / RestName31 / RestName33, see
// RestKey). Records carry no account code, so an account's rests are found
// only through the name: two analytic accounts whose names coincide would
// overwrite each other's months. CheckRestKeys finds such pairs; the chart
// and settings save call it, and TAnCalc refuses to read or write a file
// whose name another analytic account of the chart shares.
//
//   field  len  content (all type C, binary values raw, little-endian)
//   AOBJ    2   object number, uint16 (0 = no object)
//   NDOK    6   document number, DOS page, blank-padded; blanks when the
//               account keeps no rests by document
//   MONTH   1   0 opening rest of the year, 1-12 rest at the end of month
//   SUM     8   amount rest, double; > 0 debit, < 0 credit
//   NN      8   quantity rest, double
//   SUM2    8   second amount rest; only in files created under version 2
//
// Records are grouped by month in ascending order; readers stop at the
// first record past the month they want. Only rests with |SUM| > 0.001 (or
// |NN| > 1e-6 on a quantity account) are stored, so a pair that nets to
// zero leaves no record. Header byte 12 (first reserved byte) is the last
// month written. It is written only through Tdbf::PatchReserved while the
// writer holds the table's writer lock, never by writing back a 13-byte
// image read earlier: such an image carries the record count of the moment
// it was read and would undo another workstation's appends.
//
// Stamps. A file time says when a file was written, not what it was
// computed from: a journal appended to while a month was being computed is
// older than the rests written afterwards, a journal restored from an
// archive keeps its old time, clocks of workstations differ. So each
// computed month records what it used in a stamp file beside the rests
// file (same name, extension ".stm"): per month the size, modification
// time (ns), change time and inode of its journal as seen BEFORE it was
// read, and the size and modification time of the rests file right after
// the write. A month is current only while its journal still shows exactly
// what was recorded and the rests file is the one the stamps describe; a
// missing or unreadable stamp file makes every month stale. A journal
// touched within the last two seconds before stamping is stamped as
// unsettled (it may change again within the same clock tick) and is
// recomputed at the next check.
//
// A single write drops the stamps of its month and later ones from the
// stamp file before it touches the rests file (on a file system with coarse
// times an identical-looking rewrite would otherwise keep old stamps
// vouching for new content), then writes the new stamps after it. A run of
// months (TAnCalc's run state) does the drop at its first write of a file
// only and keeps the stamps of the later months in memory, written once
// when the run ends, even when it fails or is aborted. In between, the
// stamp file names the rests file as it was before the run, so it vouches
// for nothing the run wrote. The written stamps name the rests file as the
// run last left it: if another workstation wrote the file after that, or a
// later write of the run failed half way, size or time differ and every
// month reads as stale. A crash before the end leaves the months stale.
// None of this lets a month pass as current that was not computed from the
// journal its stamp names.
//
// The same run keeps each month's records in memory and reads them from
// there, not from the file, while a stat() shows the file exactly as the
// run left it (size, modification and change times, inode); the next write
// also takes the file's end from there when, under the writer lock, the
// file still shows that identity and record count. Other workstations'
// writes change the identity, so they are always read (RestsCarry.h).
//
// Year file ("z" file), built on request: "z" + letter + account (trimmed,
// "_"-padded to 3) + sub-account (same) + four-digit year + ".dbf", in the
// local totals folder when set, else in the transactions folder. Fields
// AOBJ 2, NDOK 6, MONTH 1, DEB, CRED, SUM, PR, RS, KOL 8 each.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/AccountCode.h"
#include "ledger/JournalFiles.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class Chart;
class Options;
class Tdbf;

// The short-key setting: "2 + 2" (RestName22, default), "3 + 1"
// (RestName31), "3 + 3" (RestName33).
enum class RestKeyRule { TwoTwo, ThreeOne, ThreeThree };

RestKeyRule RestKeyRuleFromOptions(const Options& options);

// The account key of a rests file name (DOS bytes).
std::string RestKey(const AccountCode& account, RestKeyRule rule);
// "r" + letter + key + YY + ".dbf" (no folder).
std::string RestsFileBaseName(std::uint8_t letter, const AccountCode& account, RestKeyRule rule, int year);
// "z" + letter + account + sub-account + YYYY + ".dbf" (no folder).
std::string YearFileBaseName(std::uint8_t letter, const AccountCode& account, int year);

// Accounts of the chart that would share a rests file under `rule`: every
// level-1 and level-2 directory letter counts. Fails with a message listing
// the clashing accounts (display form) in the language given.
Result CheckRestKeys(const Chart& chart, RestKeyRule rule, int year, Lang lang, std::string_view separator = "/");
// The same under the rule, language and separator of the settings: the
// check the chart window and the settings dialog run before they save.
Result CheckRestKeys(const Chart& chart, const Options& options, int year);
// The other analytic accounts of the chart whose file for `letter` has the
// same name as `account`'s (empty when none).
std::vector<AccountCode> RestKeyClashes(const Chart& chart, RestKeyRule rule, int year, std::uint8_t letter,
                                        const AccountCode& account);

// Builds the fields of a new rests file (SUM2 only with `secondAmount`).
void AddRestsFields(Tdbf& table, bool secondAmount);

// Where the fields of an open rests file lie in its record data (the
// deletion flag not counted); -1 for a field the file lacks. Fields are
// found by name, so a file laid out by another tool still reads right.
struct RestsFields {
    int aobj = -1, ndok = -1, month = -1, sum = -1, nn = -1, sum2 = -1;
    static RestsFields Of(const Tdbf& table);
    bool Usable() const { return aobj >= 0 && month >= 0 && sum >= 0; }
};

// Field access on record data; a missing field reads as zero / blanks.
std::uint16_t RecU16(const std::uint8_t* data, int at);
double RecF64(const std::uint8_t* data, int at);
void PutU16(std::uint8_t* data, int at, std::uint16_t v);
void PutF64(std::uint8_t* data, int at, double v);

// What a computation of one month used from its journal.
struct JournalStamp {
    bool exists = false;
    bool settled = true;        // false: too fresh to prove anything later
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const JournalStamp&) const = default;
};

// Stats the accounting journal of `month` of env.year now. Take it BEFORE
// reading the month's transactions.
JournalStamp TakeJournalStamp(const JournalEnv& env, int month);

// The stamp file of a rests file: the months it covers and the rests file
// it describes.
struct RestsStamps {
    std::int64_t restsSize = -1;
    std::int64_t restsMtimeNs = -1;
    std::array<std::optional<JournalStamp>, 13> months{};   // index 1-12
};

std::string StampFilePath(const std::string& restsPath);
// nullopt when missing or unreadable.
std::optional<RestsStamps> ReadStamps(const std::string& restsPath);
// Written to a temporary file and renamed over the old one.
bool WriteStamps(const std::string& restsPath, const RestsStamps& stamps);

} // namespace srw
