#pragma once
// TOborot: the General Ledger of one period in memory, one item per chart
// row in chart order. The recalculation fills it from the month's
// transactions; the reports fill it from file A:
//     LoadRests(b - 1); LoadMonth(M); AddTurnovers(k) for k = b .. M - 1
// gives opening rests at the start of b, turnovers of b..M and closing rests
// at the end of M.
//
// File A is read against the chart (LedgerFile.h): a block whose codes are
// not the chart's is treated as missing, so a report never shows one
// account's figures under another's name.
//
// The correspondent lists have no fixed capacity: every correspondent of an
// account is kept and reaches file B.

#include <cstdint>
#include <string>
#include <vector>

#include "balances/LedgerFile.h"
#include "ledger/AccountCode.h"
#include "storage/common/Lang.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Chart;

struct Correspondent {
    AccountCode code;
    double sum = 0;
};

struct obitem {
    AccountCode code;
    char type = 0;
    std::uint8_t flags = 0;
    char letter = 0;
    double openDebit = 0, openCredit = 0;
    double turnDebit = 0, turnCredit = 0;
    double closeDebit = 0, closeCredit = 0;
    std::vector<Correspondent> debitCorr;   // this account as debit: per credit account
    std::vector<Correspondent> creditCorr;  // this account as credit: per debit account
    bool IsSummary() const { return (flags & 1u) != 0; }
};

class TOborot {
public:
    // Items from the chart; `prompt` (may be null) hears of a file A that
    // exists but cannot be read.
    TOborot(const Chart& chart, LedgerFile files, UserPrompt* prompt = nullptr, Lang lang = Lang::Ukrainian);

    int Count() const { return static_cast<int>(items_.size()); }
    // A copy; an all-zero item outside the table.
    obitem GetItem(int index) const;
    obitem& Item(int index) { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<obitem>& Items() const { return items_; }
    std::vector<obitem>& Items() { return items_; }

    // False only when file A exists and cannot be read (figures untouched).
    bool LoadRests(int month);
    // After LoadRests(m): true when the rests came from block m itself and
    // every block before it matches the chart (m = 0: from the chart).
    bool RestsFromOwnBlock() const { return restsFromOwnBlock_; }
    bool LoadMonth(int month);
    bool AddTurnovers(int month);

    // SUM added to the first pair whose code matches `code` taken as a
    // pattern (CodeMatches), a new pair appended when none does.
    static void AddCorrespondent(std::vector<Correspondent>& list, const AccountCode& code, double sum);

    // Months of file A whose blocks match the chart; -1 when it cannot be read.
    int ValidMonths();

private:
    // Reads file A once per call; false when unreadable (reported).
    bool Block(int month, std::vector<mbrec>& a, int& valid);

    const Chart& chart_;
    LedgerFile files_;
    UserPrompt* prompt_;
    Lang lang_;
    std::vector<obitem> items_;
    bool restsFromOwnBlock_ = false;
};

} // namespace srw
