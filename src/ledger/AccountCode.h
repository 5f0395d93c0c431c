#pragma once
// Account codes: the six bytes that name an account in every table.
//
// Layout: bytes 0-2 the account, bytes 3-5 the sub-account, each part
// left-aligned and padded with spaces, upper case, in the DOS Ukrainian code
// page as the tables keep them. A blank sub-account names the synthetic
// account itself; used as a pattern it stands for all of its sub-accounts,
// and a pattern whose first byte is "*" stands for every account.
//
// The text form (UTF-8, for the program) is the trimmed account, followed,
// when the sub-account is not blank, by the separator of the settings
// (default "/") and the trimmed sub-account: 301, 301/1, 63/12.
//
// Chart order (CompareCodes) is account bytes first, then the shorter trimmed
// sub-account, then sub-account bytes: 10, 10/2, 10/10, 100, 20, 3. It is a
// total order over the six bytes, so codes can key ordered containers; two
// codes compare equal exactly when all six bytes are equal.

#include <array>
#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace srw {

class AccountCode {
public:
    static constexpr std::size_t kSize = 6;
    static constexpr std::size_t kPartSize = 3;

    // Six blanks: no account.
    AccountCode();

    // The bytes of a record field, as stored (a shorter text is padded with
    // spaces, a longer one cut); no case or code-page change.
    static AccountCode FromBytes(std::string_view bytes);
    // Account and sub-account in DOS bytes, each padded or cut to three.
    static AccountCode FromParts(std::string_view account, std::string_view subAccount);

    std::string_view bytes() const { return {bytes_.data(), kSize}; }
    std::string_view account() const { return {bytes_.data(), kPartSize}; }
    std::string_view subAccount() const { return {bytes_.data() + kPartSize, kPartSize}; }

    // Writes the six bytes into a record buffer.
    void WriteTo(char* field) const;

    bool IsBlank() const;
    bool HasSubAccount() const;
    // A pattern that matches every account (first byte "*").
    bool IsWildcard() const { return bytes_[0] == '*'; }
    // The same account with a blank sub-account.
    AccountCode Synthetic() const;

    friend bool operator==(const AccountCode& a, const AccountCode& b) { return a.bytes_ == b.bytes_; }
    // Chart order.
    friend std::strong_ordering operator<=>(const AccountCode& a, const AccountCode& b);

private:
    std::array<char, kSize> bytes_;
};

// The separator of code texts from the setting `cfgShSeprtr`: its first
// character, "/" when the setting is empty.
std::string SeparatorFromSetting(std::string_view setting);

// Text form of a code (UTF-8). As everywhere here, only the first character
// of `separator` counts, and an empty one counts as "/".
std::string FormatCode(const AccountCode& code, std::string_view separator = "/");

// Text to code. The text is split at the first separator; the account is
// the text before it (or the whole text), the sub-account what follows.
// Each part is trimmed of spaces, upper-cased, converted to the DOS page,
// cut to three characters and padded. Anything is accepted: typing "3011"
// gives 301. Use TryParseCode where a mistyped code must be refused.
AccountCode ParseCode(std::string_view text, std::string_view separator = "/");

// As ParseCode, but false (and `out` untouched) when the text is not a code:
// an empty account, a part longer than three characters, a blank or a second
// separator inside a part, or a character the DOS page lacks.
bool TryParseCode(std::string_view text, std::string_view separator, AccountCode& out);

// Whether `code` falls under `pattern`: a wildcard pattern matches all;
// otherwise the accounts must be equal byte for byte, and the sub-accounts
// equal or the pattern's sub-account beginning with a space.
bool CodeMatches(const AccountCode& code, const AccountCode& pattern);

// All six bytes equal.
bool CodeEquals(const AccountCode& a, const AccountCode& b);

// Chart order: -1, 0 or 1.
int CompareCodes(const AccountCode& a, const AccountCode& b);

struct AccountCodeHash {
    std::size_t operator()(const AccountCode& code) const noexcept;
};

} // namespace srw

template <>
struct std::hash<srw::AccountCode> {
    std::size_t operator()(const srw::AccountCode& code) const noexcept { return srw::AccountCodeHash{}(code); }
};
