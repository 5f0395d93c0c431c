// srwcli journal: a month's transactions as a tab-separated table.
// srwcli import-text: tab-separated transaction lines appended to a month.
//
// Both work on the data folder's settings (SRW.SES): the transactions
// folder, the layout version, the permitted accounts, the rights.

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "ledger/TTran.h"
#include "ledger/TranTextImport.h"
#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"

namespace srw::cli {

namespace {

// A letter of a directory as text; empty for none (zero byte or blank).
std::string Letter(std::uint8_t b) {
    // Any byte up to the space character, the zero byte included, counts as no letter. Any other
    // byte is one character of the DOS code page, converted to UTF-8.
    if (b <= ' ') return {};
    return DosToUtf8(std::string(1, static_cast<char>(b)));
}

// A pair shows as letter, colon and object number: letter byte 'A' with object 15 gives "A:15".
// Only a pair whose letter and object are both zero gives an empty cell, so 'A' with object 0
// still prints "A:0", and a blank letter with object 5 prints ":5".
std::string Extra(AnalyticPair p) {
    if (p.letter == 0 && p.object == 0) return {};
    return Letter(p.letter) + ":" + std::to_string(p.object);
}

// Document fields arrive padded on the right with blanks or zero bytes. Dropping both keeps the
// TSV cell free of padding, while leading blanks are kept.
std::string TrimRightDoc(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Year and month as given on the command line, already range-checked by PeriodOf.
struct Period {
    int year = 0;
    int month = 0;
};

// --year and --month, both required.
std::optional<Period> PeriodOf(Args& a, Context& ctx, const Command& self, int& rc) {
    // Both options are read before the first check, so an out-of-range value in either one shows
    // up through a.ok().
    const auto year = a.integer("year", 1900, 2099);
    const auto month = a.integer("month", 1, 12);
    if (!a.ok()) {
        rc = UsageError(ctx, self, a.error());
        return std::nullopt;
    }
    // An option that is absent leaves its optional empty without setting an error, so it needs
    // this separate check.
    if (!year || !month) {
        rc = UsageError(ctx, self, "--year and --month are required");
        return std::nullopt;
    }
    return Period{*year, *month};
}

// The data folder is the current directory. The status and prompt pointers point into ctx, so the
// returned environment is only usable while ctx lives.
JournalEnv EnvFor(const Options& options, const Period& p, Context& ctx) {
    const std::string cwd = std::filesystem::current_path().string();
    JournalEnv env = JournalEnv::FromOptions(options, cwd, p.year, p.month);
    env.status = &ctx.status;
    env.prompt = &ctx.prompt;
    return env;
}

int RunJournal(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("journal");
    // year and month take values; second and deleted are flags without values.
    Args a(args, {"year", "month"}, {"second", "deleted"});
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (!a.positional().empty()) return UsageError(ctx, self, "unexpected argument '" + a.positional()[0] + "'");
    int rc = kExitOk;
    const auto period = PeriodOf(a, ctx, self, rc);
    if (!period) return rc;

    Options options;
    options.Load(std::filesystem::current_path().string());
    TTran tt(EnvFor(options, *period, ctx));
    // --second switches to the second journal. --deleted also reads deleted records, which then
    // carry 1 in the deleted column.
    tt.SetJournal(a.has("second") ? JournalKind::Second : JournalKind::Accounting);
    const bool ok = a.has("deleted") ? tt.ReadWithDel() : tt.Read();
    // A failed read returns before the header is written, so stdout stays empty.
    if (!ok) return kExitFail;

    const std::string sep = options.AccountSeparator();
    // The header has 26 columns. The row built below must keep the same count and order, or every
    // later column shifts under the wrong heading.
    ctx.out << "record\tdeleted\tday\tdebit\tdebit_letter\tdebit_object\tdebit_letter2\tdebit_object2\tcredit\t"
               "credit_letter\tcredit_object\tcredit_letter2\tcredit_object2\tsum\tquantity\tdocument\ttask\titem\t"
               "operation\tworkshop\tdd1\tdd2\tdc1\tdc2\tquantity2\tsum2\n";
    std::string line;
    for (const auto& e : tt.Entries()) {
        const tranz& t = e.rec;
        // The record number comes from the entry itself, so it stays the file's record number,
        // whichever records are listed.
        line = std::to_string(e.recNo);
        line += e.deleted ? "\t1\t" : "\t0\t";
        // Text goes through TsvCell, while amounts go through TsvNumber or std::to_string. Blank
        // directory letters become empty cells, and account codes are joined with the account
        // separator from the settings.
        line += std::to_string(t.Day()) + "\t" + TsvCell(FormatCode(t.Debit(), sep)) + "\t" + TsvCell(Letter(t.DebitLetter())) +
                "\t" + std::to_string(t.DebitObject()) + "\t" + TsvCell(Letter(t.DebitLetter2())) + "\t" +
                std::to_string(t.DebitObject2()) + "\t" + TsvCell(FormatCode(t.Credit(), sep)) + "\t" +
                TsvCell(Letter(t.CreditLetter())) + "\t" + std::to_string(t.CreditObject()) + "\t" +
                TsvCell(Letter(t.CreditLetter2())) + "\t" + std::to_string(t.CreditObject2()) + "\t" + TsvNumber(t.Sum()) +
                "\t" + TsvNumber(t.Quantity()) + "\t" + TsvCell(TrimRightDoc(DosToUtf8(t.Doc()))) + "\t" + TsvCell(Letter(t.Task())) + "\t" +
                TsvCell(Letter(t.Item())) + "\t" + std::to_string(t.NumOp()) + "\t" + std::to_string(t.Workshop()) +
                "\t" + TsvCell(Extra(t.Extra(tranz::kDd1))) + "\t" + TsvCell(Extra(t.Extra(tranz::kDd2))) + "\t" +
                TsvCell(Extra(t.Extra(tranz::kDc1))) + "\t" + TsvCell(Extra(t.Extra(tranz::kDc2))) + "\t" +
                TsvNumber(t.Quantity2()) + "\t" + TsvNumber(t.Sum2()) + "\n";
        ctx.out << line;
    }
    return kExitOk;
}

// Checks only the byte structure, by the lead byte. C2–DF starts two bytes, E0–EF starts three,
// and F0–F4 starts four. Any other byte at 0x80 or above fails, including a stray continuation
// byte, C0, C1 and F5 upward.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if ((c & 0xF0) == 0xE0) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else if (c >= 0x80) return false;
        // The last continuation byte sits at i+n and must lie inside the string. A lone C3 ending
        // a 5-byte string has i=4 and n=1; since 5 >= 5, the check fails.
        if (i + n >= s.size() && n > 0) return false;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // Steps over the lead byte and its n continuation bytes; ASCII bytes have n=0.
        i += n + 1;
    }
    return true;
}

// The journal's messages separate their lines with "\r", as message boxes want.
std::string Lines(std::string text) {
    // Every "\r" becomes a newline and trailing newlines are removed, so the caller appends
    // exactly one.
    for (char& c : text)
        if (c == '\r') c = '\n';
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Gives today's day of the month, lowered to the last day of the target month. Run on the 31st for
// February 2025 it gives 28; run on the 10th it gives 10 for any month. system_clock counts UTC,
// so the date is the UTC date.
int TodayClamped(const Period& p) {
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    const year_month_day_last end{year{p.year} / month{static_cast<unsigned>(p.month)} / last};
    return static_cast<int>(std::min(static_cast<unsigned>(today.day()), static_cast<unsigned>(end.day())));
}

int RunImport(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("import-text");
    // year, month and day take values; skip-refused is a flag.
    Args a(args, {"year", "month", "day"}, {"skip-refused"});
    if (!a.ok()) return UsageError(ctx, self, a.error());
    // Exactly one positional argument, the input file, is accepted.
    if (a.positional().size() != 1) return UsageError(ctx, self, "expected one FILE");
    int rc = kExitOk;
    const auto period = PeriodOf(a, ctx, self, rc);
    if (!period) return rc;
    // --day is only checked against 1..31 here, not against the length of the month.
    const auto day = a.integer("day", 1, 31);
    if (!a.ok()) return UsageError(ctx, self, a.error());

    const std::string& file = a.positional()[0];
    // Opened in binary mode, so the bytes and line ends reach the parser unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ctx.err << "srwcli import-text: cannot read " << file << "\n";
        return kExitFail;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ValidUtf8(text)) text = Win1251ToUtf8(text);  // a file saved by a Windows spreadsheet

    Options options;
    options.Load(std::filesystem::current_path().string());
    // The rights check comes after the file is read but before any chart or journal file is
    // touched.
    if (!options.MayEnterData()) {
        ctx.err << "srwcli import-text: the rights of this workstation (" << "cfgRights"
                << ") allow viewing only\n";
        return kExitFail;
    }
    JournalEnv env = EnvFor(options, *period, ctx);

    // The chart is read only for lines with analytic objects, and only when
    // the year has one: loading would otherwise create an empty chart file.
    Chart chart;
    // The load is attempted at most once, even when the chart file is missing. Later lookups then
    // search an empty chart and return nullopt.
    bool chartTried = false;
    ScriptedPrompt quiet;
    // Returns the two directory bytes of an account from the chart, or nullopt when the chart has
    // no such account. It captures locals by reference, so it may only run inside this function.
    AccountLetters letters = [&](const AccountCode& code) -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
        if (!chartTried) {
            chartTried = true;
            ChartFile charts(env.tranFolder, period->year);
            const bool old = options.GetBool("OldPlan");
            // The setting OldPlan picks between the old and the current chart file name. Both
            // names are taken relative to the transactions folder.
            const auto path = PathResolver::Resolve(env.tranFolder + (old ? charts.OldChartName() : charts.ChartName()));
            std::error_code ec;
            // The error_code overload of exists makes an unreadable path count as missing instead
            // of throwing. Loading talks to the local ScriptedPrompt, not to ctx.prompt.
            if (path && std::filesystem::exists(*path, ec)) charts.Load(chart, old, quiet, env.lang);
        }
        const ChartRecord* r = chart.FindAccount(code);
        if (!r) return std::nullopt;
        return std::make_pair(static_cast<std::uint8_t>(r->Directory()), static_cast<std::uint8_t>(r->Directory2()));
    };

    const TextImportResult parsed =
        ParseTransactionText(text, day.value_or(TodayClamped(*period)), letters, env.separator, env.lang);
    // Any parse problem ends the run here, before the journal is opened. Each problem is printed
    // as file:line: text.
    if (!parsed.problems.empty()) {
        for (const auto& p : parsed.problems) ctx.err << file << ":" << p.line << ": " << p.text << "\n";
        ctx.err << "srwcli import-text: " << parsed.problems.size() << " bad line(s); nothing was appended\n";
        return kExitFail;
    }
    // A file without transactions is not an error: zero counts go to stdout and a notice to
    // stderr.
    if (parsed.transactions.empty()) {
        ctx.err << "srwcli import-text: no transactions in " << file << "\n";
        ctx.out << "appended\t0\nrefused\t0\n";
        return kExitOk;
    }

    // The outcome is told below, once, on the terminal.
    ScriptedPrompt collected;
    // The write's messages are gathered in this prompt instead of reaching the terminal. Its
    // results are printed from LastWrite and LastError below.
    env.prompt = &collected;
    TTran tt(env);
    // All transactions are added first and written in one WriteTran call. The policy decides
    // whether a refusal holds back the whole batch or only the refused lines.
    for (const auto& t : parsed.transactions) tt.Add(t);
    const bool ok = tt.WriteTran(nullptr, a.has("skip-refused") ? TTran::BatchPolicy::SkipRefused
                                                                 : TTran::BatchPolicy::WholeBatch);
    const auto& r = tt.LastWrite();
    ctx.out << "appended\t" << r.appended << "\n"
            << "refused\t" << (r.monthClosed ? static_cast<int>(parsed.transactions.size()) - r.skippedZero : r.refused)
            << "\n"
            << "skipped_zero\t" << r.skippedZero << "\n";
    // first_record appears only when something was written.
    if (r.firstRecord > 0) ctx.out << "first_record\t" << r.firstRecord << "\n";
    if (!ok) {
        if (!r.refusals.empty()) ctx.err << Lines(r.refusals) << "\n";
        // LastError is printed only when it differs from the refusals, so the same text never
        // appears twice.
        if (!tt.LastError().empty() && tt.LastError() != r.refusals) ctx.err << Lines(tt.LastError()) << "\n";
        ctx.err << "srwcli import-text: not every transaction was appended";
        // The note applies only when the whole-batch policy held back good lines because of
        // refused ones.
        if (r.refused > 0 && !a.has("skip-refused")) ctx.err << " (nothing was; --skip-refused appends the others)";
        ctx.err << "\n";
        return kExitFail;
    }
    return kExitOk;
}

} // namespace

// Registers the command with its usage line, summary and help text.
SRW_CLI_COMMAND(journal, "journal", "--year Y --month M [--second] [--deleted]",
                "list a month's transactions as a tab-separated table", RunJournal,
                "Prints the transactions of month M of year Y (the journal bk_MM_YY.dbf of\n"
                "the transactions folder) as a tab-separated table with a header line:\n"
                "record, deleted, day, debit account and its analytics, credit account and its\n"
                "analytics, amount, quantity, document and the further fields.\n"
                "\n"
                "--second   the second journal (uk_MM_YY.dbf)\n"
                "--deleted  list deleted transactions too (column deleted)\n"
                "\n"
                "example: srwcli journal --year 2025 --month 6 > june.tsv\n");
SRW_CLI_COMMAND(import_text, "import-text", "FILE --year Y --month M [--day D] [--skip-refused]",
                "append tab-separated transaction lines to a month's journal", RunImport,
                "Appends the transactions of a text file (one per line, fields separated by\n"
                "tabs, as copied from a spreadsheet) to the journal of month M of year Y:\n"
                "\n"
                "  day, document, amount, quantity, debit account, first and second debit\n"
                "  analytic object, credit account, first and second credit analytic object,\n"
                "  amount-2\n"
                "\n"
                "Missing fields at the end of a line are empty; an empty day is --day (or\n"
                "today's). The whole file is checked first: a line that cannot be taken\n"
                "exactly is named on stderr with its number, and nothing is appended, unless\n"
                "--skip-refused appends the good lines and leaves those out. Closed months,\n"
                "forbidden accounts and view-only rights refuse the import.\n"
                "\n"
                "example: srwcli import-text bank.txt --year 2025 --month 6\n");

} // namespace srw::cli
