#pragma once
// The bank directory of the templates ("@MFOBANKNAME", "@MFOBANKTOWN").
//
// BANKS.DBF in the current folder comes from outside the program: one
// record per bank sorted by the six-digit bank code (MFO) of its first
// field; the second field is the bank's name, the third its town, both in
// the DOS code page. Ukrainian bank codes run from 300001 to 399999.
//
// The table has tens of thousands of rows and a form may ask for a bank
// on every line, so it is searched by interpolation: the codes are nearly
// evenly spread, and a probe at the proportional place lands within a few
// records of the bank. The probes narrow the range until eight records or
// fewer remain, or a probe does not move; those are then read in order.
// A table that is not sorted gives "no bank", never a wrong one, since a
// record is taken only when its code is the code asked for.
//
// The account is checked against the bank code by the control-digit rule
// of the National Bank of Ukraine (ControlSumOk).

#include <string>
#include <string_view>

#include "storage/FileIo.h"

namespace srw {

class UserPrompt;

struct BankInfo {
    bool found = false;
    std::string name;    // UTF-8, trimmed; empty when not found
    std::string town;
    bool controlOk = true;   // false when an account was given and its control digit is wrong
};

class BankTable {
public:
    // The message shown for a wrong control digit (the program has it in
    // Russian only).
    static constexpr std::string_view kControlMessage = "Неверна контрольная сумма банковских реквизитов!";

    // `path`: BANKS.DBF, platform path.
    explicit BankTable(std::string path, FileIo& io = FileIo::Default());

    // The bank of `mfoText` (trimmed, read as an integer) and the check of
    // `account` (skipped when it is empty or no bank was found).
    BankInfo Find(std::string_view mfoText, std::string_view account) const;
    // Find, showing kControlMessage through `prompt` (when not null) for a
    // wrong control digit.
    BankInfo FindAndWarn(std::string_view mfoText, std::string_view account, UserPrompt* prompt) const;

    // Records read by the last Find (for the tests of the search).
    int RecordsRead() const { return reads_; }

    // The NBU rule: the non-digits of the account removed, the first six
    // characters of the bank code and the first fourteen of the account
    // (each padded with blanks) weighted 1,3,7,1,3,0,3,7,1,3,0,1,3,7,1,3,7,1,3,7
    // (a blank or other non-digit counts 0); the sum of the last digits of
    // the products, plus the number of digits of the account, mod 10, times
    // 7, mod 10, must be the account's fifth digit. An account of fewer than
    // five digits has no control digit and fails.
    static bool ControlSumOk(std::string_view mfo, std::string_view account);

private:
    std::string path_;
    FileIo& io_;
    mutable int reads_ = 0;
};

} // namespace srw
