#pragma once
// A list of account codes typed into a setting, such as the accounts closed
// for debit entries (`SNoDebet`) or the only accounts open for credit entries
// (`SYesCredit`).
//
// The text is a list of code texts separated by commas, semicolons, blanks
// or line ends (a delimiter that is also the account separator of the
// settings stays part of the codes). Each entry is a pattern in the sense of
// CodeMatches: "20" covers 20 and all its sub-accounts, "20/1" only itself,
// "*" every account. A code is in the list when some pattern matches it;
// the list is never searched as text, so a listed 201/1 says nothing about
// the account 20.
//
// Entries that are not codes (see TryParseCode) match nothing and are kept
// as typed, so that the settings window can name them.

#include <string>
#include <string_view>
#include <vector>

#include "ledger/AccountCode.h"

namespace srw {

class AccountCodeList {
public:
    AccountCodeList() = default;

    static AccountCodeList Parse(std::string_view text, std::string_view separator = "/");

    // Nothing at all was typed (not even a rejected entry). A permission
    // check that applies only to a non-empty list tests this, so that a list
    // holding nothing but typing errors allows nothing rather than all.
    bool empty() const { return patterns_.empty() && rejected_.empty(); }

    // Some pattern of the list matches the code.
    bool Contains(const AccountCode& code) const;

    const std::vector<AccountCode>& patterns() const { return patterns_; }
    const std::vector<std::string>& rejected() const { return rejected_; }

private:
    std::vector<AccountCode> patterns_;
    std::vector<std::string> rejected_;
};

} // namespace srw
