// Names, short keys, key clashes and stamps of the analytic rests files.
// The layout and the reasons for the stamps are described in AnRests.h.

#include "balances/AnRests.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"
#include "storage/common/FileNames.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

constexpr const char* kStampMagic = "SRW-AN-STAMPS 1";
// A journal changed this recently may change again within the same tick of
// the file system's clock, so its stamp proves nothing.
constexpr std::int64_t kSettleNs = 2'000'000'000;

// Plain wrapper, so the key builders below read shorter.
std::string Trimmed(std::string_view s) { return TrimBoth(s); }

// Only appends; a string already n or longer comes back unchanged, not cut.
std::string Padded(std::string s, std::size_t n, char pad) {
    if (s.size() < n) s.append(n - s.size(), pad);
    return s;
}

// Seconds and nanoseconds folded into one nanosecond count, the unit stored in stamps.
std::int64_t Ns(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One name per file as the resolver would find it: case does not tell files
// apart in the data folders.
std::string NameKey(const std::string& dosName) { return UpperDos(dosName); }

} // namespace

// Takes rule, language and separator from the settings, so the check matches what the saved
// settings will build.
Result CheckRestKeys(const Chart& chart, const Options& options, int year) {
    return CheckRestKeys(chart, RestKeyRuleFromOptions(options), year, options.Language(), options.AccountSeparator());
}

// When both flags are set, RestName33 wins; with neither set the rule is TwoTwo.
RestKeyRule RestKeyRuleFromOptions(const Options& options) {
    if (options.GetBool("RestName33")) return RestKeyRule::ThreeThree;
    if (options.GetBool("RestName31")) return RestKeyRule::ThreeOne;
    return RestKeyRule::TwoTwo;
}

// Slices of a string_view shorter than asked simply stop at its end.
std::string RestKey(const AccountCode& account, RestKeyRule rule) {
    const std::string_view acc = account.account();
    const std::string_view sub = account.subAccount();
    switch (rule) {
    case RestKeyRule::TwoTwo:
        // Example: account "12", sub "3" gives "123", padded "123_____", cut to "123_". Account
        // "361" alone gives "36__".
        return Padded(Trimmed(acc.substr(0, 2)) + Trimmed(sub.substr(0, 2)), 8, '_').substr(0, 4);
    case RestKeyRule::ThreeOne:
        // Up to 3 account and 2 sub-account characters, then cut to 4. So "361"/"12" gives "36112"
        // and then "3611", keeping one sub-account character.
        return Padded(Trimmed(acc.substr(0, 3)) + Trimmed(sub.substr(0, 2)), 8, '_').substr(0, 4);
    case RestKeyRule::ThreeThree:
        // Nothing is cut here: "361"/"12" gives "36112", while short pairs are padded to 4, as
        // "1"/"" gives "1___".
        return Padded(Trimmed(acc) + Trimmed(sub), 4, '_');
    }
    // Reached only for a value outside the three rules, and it yields an empty key.
    return {};
}

// Built in DOS bytes first, so the letter and key are converted to UTF-8 together; e.g. letter
// 'k', key "123_" gives "rk123_" before the year suffix.
std::string RestsFileBaseName(std::uint8_t letter, const AccountCode& account, RestKeyRule rule, int year) {
    const std::string dos = std::string("r") + static_cast<char>(letter) + RestKey(account, rule);
    return DosToUtf8(dos) + YearSuffix(year) + ".dbf";
}

// Padding never cuts, so "26"/"1" gives "26_1__" while a longer account keeps every character.
std::string YearFileBaseName(std::uint8_t letter, const AccountCode& account, int year) {
    const std::string dos = std::string("z") + static_cast<char>(letter) + Padded(Trimmed(account.account()), 3, '_') +
                            Padded(Trimmed(account.subAccount()), 3, '_');
    return DosToUtf8(dos) + std::to_string(year) + ".dbf";
}

namespace {

// One account that uses a rests file name; level is 1 or 2 after the directory letter that
// produced the name.
struct FileUser {
    AccountCode account;
    int level;
};

// Every rests file name the analytic accounts of the chart use, with its users.
std::map<std::string, std::vector<FileUser>> FileUsers(const Chart& chart, RestKeyRule rule, int year) {
    // Keyed by the upper-cased name, so names differing only in case land in the same entry, as
    // files do on the data folders.
    std::map<std::string, std::vector<FileUser>> users;
    for (const ChartRecord& row : chart.Records()) {
        const char letters[2] = {row.Directory(), row.Directory2()};
        for (int level = 1; level <= 2; ++level) {
            const auto letter = static_cast<std::uint8_t>(letters[level - 1]);
            // A blank or control byte means the account has no analytic directory at that level.
            if (letter <= ' ') continue;
            const std::string name = NameKey(RestsFileBaseName(letter, row.Code(), rule, year));
            auto& list = users[name];
            // The same account twice (a file that holds duplicates) is no clash.
            bool seen = false;
            // Linear scan, so the same account reaching a name through both levels is listed once
            // and counts as one user.
            for (const auto& u : list) seen = seen || u.account == row.Code();
            if (!seen) list.push_back({row.Code(), level});
        }
    }
    return users;
}

} // namespace

// Each shared name becomes one line "a, b -> NAME" ending in "\r", in name order; the failure text
// is heading, lines, advice.
Result CheckRestKeys(const Chart& chart, RestKeyRule rule, int year, Lang lang, std::string_view separator) {
    std::string lines;
    for (const auto& [name, users] : FileUsers(chart, rule, year)) {
        // A name with one user is no clash.
        if (users.size() < 2) continue;
        std::string accounts;
        for (const auto& u : users) accounts += (accounts.empty() ? "" : ", ") + FormatCode(u.account, separator);
        lines += accounts + " -> " + name + "\r";
    }
    if (lines.empty()) return Result::Ok();
    return Result::Fail(std::string(Pick(lang,
                                         "Рахунки мають спільний файл аналітичних залишків:\r",
                                         "Счета имеют общий файл аналитических остатков:\r")) +
                        lines +
                        std::string(Pick(lang, "Змініть установку імен файлів залишків або коди рахунків.",
                                         "Измените установку имен файлов остатков или коды счетов.")));
}

// Returns only other accounts. The account itself is skipped, and the list stays empty when
// `letter` is blank.
std::vector<AccountCode> RestKeyClashes(const Chart& chart, RestKeyRule rule, int year, std::uint8_t letter,
                                        const AccountCode& account) {
    // Called before every read and write of a rests file, so only the rows
    // with the same letter get a name built.
    std::vector<AccountCode> out;
    if (letter <= ' ') return out;
    // Letters are compared case-folded, as NameKey folds the whole name.
    const std::string upperLetter = UpperDos(std::string(1, static_cast<char>(letter)));
    const std::string mine = NameKey(RestsFileBaseName(letter, account, rule, year));
    for (const ChartRecord& row : chart.Records()) {
        if (row.Code() == account) continue;
        for (const char l : {row.Directory(), row.Directory2()}) {
            if (static_cast<unsigned char>(l) <= ' ' || UpperDos(std::string(1, l)) != upperLetter) continue;
            if (NameKey(RestsFileBaseName(static_cast<std::uint8_t>(l), row.Code(), rule, year)) == mine) {
                // The break makes a row count once even when both of its letters give the clashing
                // name. The back() check drops only a code repeated by adjacent rows.
                if (out.empty() || out.back() != row.Code()) out.push_back(row.Code());
                break;
            }
        }
    }
    return out;
}

// The fields are added in this order and laid out one after another. The record data is 25 bytes,
// or 33 with SUM2, before the deletion flag.
void AddRestsFields(Tdbf& table, bool secondAmount) {
    table.AddField("AOBJ", 'C', 0, 2);
    table.AddField("NDOK", 'C', 0, 6);
    table.AddField("MONTH", 'C', 0, 1);
    table.AddField("SUM", 'C', 0, 8);
    table.AddField("NN", 'C', 0, 8);
    if (secondAmount) table.AddField("SUM2", 'C', 0, 8);
}

// Offsets come from the file's own descriptors, so a file with reordered fields still reads by
// name.
RestsFields RestsFields::Of(const Tdbf& table) {
    // Offset and length of a field, or -1 when it is missing or of another width.
    auto at = [&](std::string_view name, int width) {
        const int i = table.FieldIndex(name);
        if (i < 0) return -1;
        const auto d = table.GetDescriptor(i);
        // Byte 16 of a field descriptor is its length; a field of another width is treated as
        // absent.
        if (d[16] != width) return -1;
        // Bytes 12-13 hold the field's offset as a little-endian word, e.g. 0x09 0x00 gives 9.
        return static_cast<int>(d[12] | (d[13] << 8));
    };
    RestsFields f;
    f.aobj = at("AOBJ", 2);
    f.ndok = at("NDOK", 6);
    f.month = at("MONTH", 1);
    f.sum = at("SUM", 8);
    f.nn = at("NN", 8);
    f.sum2 = at("SUM2", 8);
    return f;
}

// memcpy reads at any alignment; a missing field (at < 0) reads as 0.
std::uint16_t RecU16(const std::uint8_t* data, int at) {
    std::uint16_t v = 0;
    if (at >= 0) std::memcpy(&v, data + at, 2);
    return v;
}

double RecF64(const std::uint8_t* data, int at) {
    double v = 0;
    if (at >= 0) std::memcpy(&v, data + at, 8);
    return v;
}

// A missing field is simply not written, so records of files without SUM2 take no second amount.
void PutU16(std::uint8_t* data, int at, std::uint16_t v) {
    if (at >= 0) std::memcpy(data + at, &v, 2);
}

void PutF64(std::uint8_t* data, int at, double v) {
    if (at >= 0) std::memcpy(data + at, &v, 8);
}

JournalStamp TakeJournalStamp(const JournalEnv& env, int month) {
    JournalStamp s;
    // The path goes through the resolver, so file-name case on disk does not matter.
    const auto path = PathResolver::Resolve(JournalFileName(env, JournalKind::Accounting, env.year, month));
    struct stat st {};
    // An unresolved or unstattable journal yields the default stamp: not existing, settled, all
    // zero.
    if (!path || ::stat(path->c_str(), &st) != 0) return s;
    s.exists = true;
    s.size = st.st_size;
    s.mtimeNs = Ns(st.st_mtim);
    s.ctimeNs = Ns(st.st_ctim);
    s.inode = st.st_ino;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Example: modified 1.5 s ago gives 1.5e9 < 2e9, so the stamp is unsettled. An mtime ahead of
    // this clock gives a negative age and is also unsettled.
    s.settled = now - s.mtimeNs >= kSettleNs;
    return s;
}

std::string StampFilePath(const std::string& restsPath) { return ChangeExt(restsPath, "stm"); }

// Format: the magic line, then "rests size mtimeNs", then one line per month "m exists settled
// size mtime ctime inode".
std::optional<RestsStamps> ReadStamps(const std::string& restsPath) {
    std::ifstream in(StampFilePath(restsPath));
    if (!in) return std::nullopt;
    std::string line;
    // A file whose first line is anything but the magic reads as no stamps, so every month is
    // stale.
    if (!std::getline(in, line) || line != kStampMagic) return std::nullopt;
    RestsStamps out;
    if (!std::getline(in, line)) return std::nullopt;
    {
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag >> out.restsSize >> out.restsMtimeNs) || tag != "rests") return std::nullopt;
    }
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream ls(line);
        int month = 0, exists = 0, settled = 0;
        JournalStamp s;
        // One malformed month line discards the whole file, not just that month.
        if (!(ls >> month >> exists >> settled >> s.size >> s.mtimeNs >> s.ctimeNs >> s.inode)) return std::nullopt;
        if (month < 1 || month > 12) return std::nullopt;
        s.exists = exists != 0;
        s.settled = settled != 0;
        // A month listed twice keeps its last line; unlisted months stay empty, which makes them
        // stale.
        out.months[static_cast<std::size_t>(month)] = s;
    }
    return out;
}

// Readers see either the old or the new stamp file whole, because the new one is built aside and
// renamed over the old one.
bool WriteStamps(const std::string& restsPath, const RestsStamps& stamps) {
    const std::string path = StampFilePath(restsPath);
    const std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << kStampMagic << "\n" << "rests " << stamps.restsSize << " " << stamps.restsMtimeNs << "\n";
        for (int m = 1; m <= 12; ++m) {
            const auto& s = stamps.months[static_cast<std::size_t>(m)];
            // Months with no stamp are left out, so they read back as absent.
            if (!s) continue;
            out << m << " " << (s->exists ? 1 : 0) << " " << (s->settled ? 1 : 0) << " " << s->size << " "
                << s->mtimeNs << " " << s->ctimeNs << " " << s->inode << "\n";
        }
        // Flushing before the check makes buffered write errors show up before the rename.
        out.flush();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    // On failure the temporary file is removed and the old stamp file is left as it was.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace srw
