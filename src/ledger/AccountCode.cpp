#include "ledger/AccountCode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw {

namespace {

// Callers may hand over the setting as typed; only its first character
// separates.
std::string EffectiveSeparator(std::string_view separator) { return SeparatorFromSetting(separator); }

bool AllBlank(std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c == ' '; });
}

// Length of a part without its trailing blanks.
std::size_t TrimmedLength(std::string_view part) {
    std::size_t n = part.size();
    while (n > 0 && part[n - 1] == ' ') --n;
    return n;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Bytes compare unsigned: Cyrillic letters of the DOS page sort after the
// digits and Latin letters, as the chart file has always been ordered.
int CompareBytes(std::string_view a, std::string_view b) {
    return Sign(std::memcmp(a.data(), b.data(), std::min(a.size(), b.size())));
}

// Splits the text at the first separator into trimmed, upper-cased UTF-8
// parts; `hasSeparator` tells whether one was found.
void SplitCodeText(std::string_view text, std::string_view separator, std::string& account,
                   std::string& sub, bool& hasSeparator) {
    const std::string sep = EffectiveSeparator(separator);
    const std::size_t at = text.find(sep);
    hasSeparator = at != std::string_view::npos;
    account = UpperUtf8(TrimBoth(hasSeparator ? text.substr(0, at) : text));
    sub = hasSeparator ? UpperUtf8(TrimBoth(text.substr(at + sep.size()))) : std::string();
}

// A part of a code text that TryParseCode accepts, in DOS bytes.
bool StrictPart(const std::string& utf8, std::string_view separator, std::string& dos) {
    if (utf8.find(' ') != std::string::npos) return false;
    if (utf8.find(EffectiveSeparator(separator)) != std::string::npos) return false;
    dos = Utf8ToDos(utf8);
    if (dos.size() > AccountCode::kPartSize) return false;
    for (char c : dos) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    // "?" stands for a character the page lacks; a typed "?" survives the
    // round trip and is kept.
    return DosToUtf8(dos) == utf8;
}

} // namespace

AccountCode::AccountCode() { bytes_.fill(' '); }

AccountCode AccountCode::FromBytes(std::string_view bytes) {
    AccountCode code;
    std::copy_n(bytes.data(), std::min(bytes.size(), kSize), code.bytes_.data());
    return code;
}

AccountCode AccountCode::FromParts(std::string_view account, std::string_view subAccount) {
    AccountCode code;
    std::copy_n(account.data(), std::min(account.size(), kPartSize), code.bytes_.data());
    std::copy_n(subAccount.data(), std::min(subAccount.size(), kPartSize), code.bytes_.data() + kPartSize);
    return code;
}

void AccountCode::WriteTo(char* field) const { std::memcpy(field, bytes_.data(), kSize); }

bool AccountCode::IsBlank() const { return AllBlank(bytes()); }

bool AccountCode::HasSubAccount() const { return !AllBlank(subAccount()); }

AccountCode AccountCode::Synthetic() const { return FromParts(account(), {}); }

std::strong_ordering operator<=>(const AccountCode& a, const AccountCode& b) {
    return CompareCodes(a, b) <=> 0;
}

std::string SeparatorFromSetting(std::string_view setting) {
    if (setting.empty()) return "/";
    std::size_t pos = 0;
    NextCodepoint(setting, pos);
    return std::string(setting.substr(0, pos));
}

std::string FormatCode(const AccountCode& code, std::string_view separator) {
    std::string text = DosToUtf8(TrimBoth(code.account()));
    if (code.HasSubAccount()) {
        text += EffectiveSeparator(separator);
        text += DosToUtf8(TrimBoth(code.subAccount()));
    }
    return text;
}

AccountCode ParseCode(std::string_view text, std::string_view separator) {
    std::string account, sub;
    bool hasSeparator = false;
    SplitCodeText(text, separator, account, sub, hasSeparator);
    return AccountCode::FromParts(Utf8ToDos(account), Utf8ToDos(sub));
}

bool TryParseCode(std::string_view text, std::string_view separator, AccountCode& out) {
    std::string account, sub;
    bool hasSeparator = false;
    SplitCodeText(text, separator, account, sub, hasSeparator);
    std::string dosAccount, dosSub;
    if (account.empty() || !StrictPart(account, separator, dosAccount)) return false;
    if (!StrictPart(sub, separator, dosSub)) return false;
    // "20/" names nothing more than "20", but a separator with nothing
    // after it is more likely a half-typed code than a synthetic account.
    if (hasSeparator && dosSub.empty()) return false;
    out = AccountCode::FromParts(dosAccount, dosSub);
    return true;
}

bool CodeMatches(const AccountCode& code, const AccountCode& pattern) {
    if (pattern.IsWildcard()) return true;
    if (code.account() != pattern.account()) return false;
    return pattern.subAccount()[0] == ' ' || code.subAccount() == pattern.subAccount();
}

bool CodeEquals(const AccountCode& a, const AccountCode& b) { return a == b; }

int CompareCodes(const AccountCode& a, const AccountCode& b) {
    if (int c = CompareBytes(a.account(), b.account()); c != 0) return c;
    const std::size_t la = TrimmedLength(a.subAccount());
    const std::size_t lb = TrimmedLength(b.subAccount());
    if (la != lb) return la < lb ? -1 : 1;
    return CompareBytes(a.subAccount(), b.subAccount());
}

std::size_t AccountCodeHash::operator()(const AccountCode& code) const noexcept {
    // FNV-1a over the six bytes.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : code.bytes()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

} // namespace srw
