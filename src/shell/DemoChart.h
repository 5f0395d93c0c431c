#pragma once
// The chart of accounts of the demo company: a small wholesale trader of
// tools and building goods, kept after the Ukrainian national chart.
//
// Accounts are the three-digit accounts of that chart (a few two-digit
// ones, such as 39, 91, 92, 93, stand for themselves), with sub-accounts
// where a trader keeps them apart: two current accounts in hryvnias, two
// currency accounts, the taxes. Each row is plain data; DemoCompany turns
// it into chart records. Synthetic rows of accounts that have sub-accounts
// are listed too (their balances are the sums of their sub-accounts, and
// the chart recomputes them anyway).
//
// The opening balances of the year balance: the debit balances of the
// on-balance rows that are not synthetic add up to their credit balances.
// Accounts kept by analytic objects open at zero, because their opening
// rests per object live in the analytic rests files, which the demo does
// not write; the year's transactions give them their balances.

#include <cstdint>
#include <string>
#include <vector>

namespace srw {

struct DemoAccount {
    std::string code;       // text form, "311/1"
    std::string name;       // Ukrainian, at most 30 characters
    char type = 'A';        // A P R S F
    char directory = ' ';   // first-level analytic directory letter, ' ' none
    std::uint8_t flags = 0; // Deskr bits 1-7 (bit 0 is the chart's)
    double debit = 0;       // opening balances of the year
    double credit = 0;
    std::string balanceAsset;      // balance sections, "1".."3"
    std::string balanceLiability;
    std::uint8_t goodsCode = 0;
    bool synthetic = false; // the account has sub-accounts listed after it
};

// In chart order.
const std::vector<DemoAccount>& DemoAccounts();

// The balance sections of the settings RazdelActive / RazdelPassive.
std::vector<std::string> DemoAssetSections();
std::vector<std::string> DemoLiabilitySections();

} // namespace srw
