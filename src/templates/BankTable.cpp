/*
 * Looks up a bank's name and town in a DBF table by its numeric code and checks an account's
 * control digit against that code. Find reads the code, opens the table through Tdbf on the given
 * FileIo, narrows the record range by interpolating on the first field, and finishes with an
 * in-order scan. It then decodes the second and third fields and runs ControlSumOk when an account
 * was given. FindAndWarn wraps Find and reports a failed check, and reads_ counts the records each
 * Find touches.
 */
#include "templates/BankTable.h"

#include <array>
#include <charconv>
#include <optional>

#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"
#include "storage/common/UserPrompt.h"

namespace srw {
namespace {

constexpr long kLowestCode = 300001;
constexpr long kHighestCode = 399999;
constexpr int kLinearRange = 8;

// Trailing characters after the number are not checked, so "300001x" reads as 300001.
std::optional<long> ReadCode(std::string_view text) {
    const std::string t = TrimBoth(text);
    long v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || res.ec != std::errc()) return std::nullopt;
    return v;
}

int DigitAt(std::string_view s, std::size_t i) {
    // Positions past the end and non-digits, including the padding blanks, count as 0.
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return 0;
    return s[i] - '0';
}

}  // namespace

BankTable::BankTable(std::string path, FileIo& io) : path_(std::move(path)), io_(io) {}

bool BankTable::ControlSumOk(std::string_view mfo, std::string_view account) {
    std::string digits;
    for (char c : account)
        if (c >= '0' && c <= '9') digits.push_back(c);
    // Fewer than five digits leaves no fifth digit to compare, so the check fails.
    if (digits.size() < 5) return false;
    std::string laid(mfo.substr(0, 6));
    laid.resize(6, ' ');
    std::string acc = digits.substr(0, 14);
    acc.resize(14, ' ');
    laid += acc;
    static constexpr std::array<int, 20> kWeights{1, 3, 7, 1, 3, 0, 3, 7, 1, 3, 0, 1, 3, 7, 1, 3, 7, 1, 3, 7};
    int sum = 0;
    // For mfo "300001" and account "12345", the products reduced mod 10 sum to 15. Adding 5 digits
    // gives 20, and (0*7)%10 = 0, which does not match the fifth digit 5. The fifth digit's own
    // weight is 0, so it never feeds its sum.
    for (std::size_t i = 0; i < kWeights.size(); ++i) sum += (kWeights[i] * DigitAt(laid, i)) % 10;
    const int control = (((sum + static_cast<int>(digits.size())) % 10) * 7) % 10;
    return control == digits[4] - '0';
}

BankInfo BankTable::Find(std::string_view mfoText, std::string_view account) const {
    // reads_ is mutable so the const Find can reset it on each call.
    reads_ = 0;
    BankInfo info;
    const std::string mfo = TrimBoth(mfoText);
    const auto code = ReadCode(mfo);
    // A non-numeric code or one below the lowest bank code is rejected before the file is opened.
    if (!code || *code < kLowestCode) return info;

    Tdbf t(io_);
    t.SetFileName(path_);
    if (!t.OpenRead() || t.FieldCount() < 3 || t.RecordCount() <= 0) return info;
    const std::int64_t count = t.RecordCount();

    auto codeAt = [&](std::int64_t n) -> std::optional<long> {
        ++reads_;
        if (!t.Go(n) || !t.ReadNext()) return std::nullopt;
        return ReadCode(t.GetField(0));
    };

    // An unreadable last code falls back to the highest valid code, so the search still has an
    // upper bound.
    const long lastCode = codeAt(count).value_or(kHighestCode);
    if (*code > lastCode) return info;

    std::int64_t lo = 1, hi = count;
    long codeLo = codeAt(1).value_or(kLowestCode);
    long codeHi = lastCode;
    std::int64_t lastProbe = -1;
    std::int64_t found = 0;
    // Each step strictly narrows the range, so at most `count` steps; with
    // evenly spread codes a handful.
    while (hi - lo + 1 > kLinearRange && codeHi > codeLo) {
        // With lo=1, hi=1000, codes 300001..399999 and target 350000, the fraction is exactly 0.5.
        // 0.5*999 truncates to 499, so the probe is 500.
        std::int64_t probe = lo + static_cast<std::int64_t>(static_cast<double>(*code - codeLo) /
                                                           static_cast<double>(codeHi - codeLo) *
                                                           static_cast<double>(hi - lo));
        if (probe < lo) probe = lo;
        if (probe > hi) probe = hi;
        // A probe that repeats would loop forever, so the remaining range is scanned instead.
        if (probe == lastProbe) break;
        lastProbe = probe;
        const auto pc = codeAt(probe);
        if (!pc) break;   // an unreadable code: read the range in order
        if (*pc == *code) {
            found = probe;
            break;
        }
        if (*pc < *code) {
            lo = probe + 1;
            codeLo = *pc;
        } else {
            hi = probe - 1;
            codeHi = *pc;
        }
        if (lo > hi) break;
    }
    if (!found) {
        // The scan reads records in order from lo. Because codes are sorted, it stops at the first
        // greater code, and it skips unreadable codes.
        if (!t.Go(lo)) return info;
        for (std::int64_t n = lo; n <= hi; ++n) {
            ++reads_;
            if (!t.ReadNext()) break;
            const auto c = ReadCode(t.GetField(0));
            if (c && *c == *code) {
                found = n;
                break;
            }
            if (c && *c > *code) break;
        }
    } else if (!t.Go(found) || !t.ReadNext()) {
        return info;
    }
    if (!found) return info;
    info.found = true;
    info.name = TrimBoth(DosToUtf8(t.GetField(1)));
    info.town = TrimBoth(DosToUtf8(t.GetField(2)));
    const std::string acc = TrimBoth(account);
    // With no name or no account, controlOk keeps its default true, so FindAndWarn stays silent.
    if (!info.name.empty() && !acc.empty()) info.controlOk = ControlSumOk(mfo, acc);
    return info;
}

BankInfo BankTable::FindAndWarn(std::string_view mfoText, std::string_view account, UserPrompt* prompt) const {
    BankInfo info = Find(mfoText, account);
    if (!info.controlOk && prompt) prompt->Message(MessageKind::Warning, kControlMessage);
    return info;
}

} // namespace srw
