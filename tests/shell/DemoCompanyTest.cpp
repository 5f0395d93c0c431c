/*
 * Checks the demo company generator from its parts up to a whole folder. Its chart must balance,
 * with names that fit the record, and its organisations and employees must carry valid check
 * digits and taxpayer codes. Its directory descriptions must name real table fields, and its
 * exchange rates must cover each day. A generated year is replayed posting by posting against
 * running balances, and one seed must repeat the same year. A created folder is read back through
 * the options, chart, directory registry and journal loaders, and a folder that already holds
 * files is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "ledger/Chart.h"
#include "ledger/ChartBalance.h"
#include "ledger/ChartFile.h"
#include "ledger/DescriptionFile.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"
#include "ledger/TTran.h"
#include "ledger/Tans.h"
#include "shell/DemoChart.h"
#include "shell/DemoCompany.h"
#include "shell/DemoDirectories.h"
#include "shell/DemoTransactions.h"
#include "shell/TaxpayerCode.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

constexpr int kYear = 2026;

// Names a random folder under the system temp directory and removes its whole tree when destroyed;
// the constructor does not create the folder.
class DemoFolder {
public:
    DemoFolder() {
        std::random_device rd;
        // Two random_device draws in the name make clashes between runs unlikely.
        path_ = fs::temp_directory_path() / ("srw_demo_" + std::to_string(rd()) + std::to_string(rd()));
    }
    ~DemoFolder() {
        // The error_code overload keeps the destructor from throwing when the folder was never
        // made.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

// Live records of a table; -1 when it does not open.
long CountRecords(const fs::path& file) {
    Tdbf t;
    t.SetFileName(file.string());
    if (!t.OpenRead()) return -1;
    // Counts only records not marked deleted.
    long n = 0;
    while (t.ReadNext())
        if (!t.IsDeleted()) ++n;
    return n;
}

TEST(DemoChart, OpeningBalancesBalanceAndNamesFitTheRecord) {
    Chart chart;
    for (const auto& a : DemoAccounts()) {
        ChartRecord r;
        r.SetCode(ParseCode(a.code));
        r.SetName(a.name);
        r.SetType(a.type);
        r.SetDebet(a.debit);
        r.SetCredit(a.credit);
        // Every character of the name exists in the DOS page and the name fits its 30 bytes.
        EXPECT_EQ(r.Name(), a.name) << a.code;
        EXPECT_EQ(FormatCode(r.Code()), a.code);
        // InsertAccount must accept every demo account.
        ASSERT_TRUE(chart.InsertAccount(r));
    }
    const BalanceTotals totals = BalanceOf(chart);
    EXPECT_TRUE(totals.agrees) << totals.debit << " / " << totals.credit;
    EXPECT_GT(totals.debit, 1000000.0);
    // The listed synthetic rows carry the sums of their sub-accounts.
    for (const auto& a : DemoAccounts()) {
        if (!a.synthetic) continue;
        const ChartRecord* r = chart.FindAccount(ParseCode(a.code));
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->IsSummary()) << a.code;
        EXPECT_NEAR(r->Debet() - r->Credit(), a.debit - a.credit, 0.001) << a.code;
    }
}

TEST(DemoDirectories, CodesCarryTheirCheckDigits) {
    // Published codes: ПриватБанк and Ощадбанк.
    EXPECT_EQ(OkpoWithCheckDigit("1436057"), "14360570");
    EXPECT_EQ(OkpoWithCheckDigit("0003212"), "00032129");
    for (const auto& o : DemoOrganisations()) {
        EXPECT_EQ(OkpoWithCheckDigit(o.okpo.substr(0, 7)), o.okpo);
        // ISO 13616: the IBAN moved round, letters as numbers, is 1 modulo 97.
        ASSERT_EQ(o.iban.size(), 29u) << o.name;
        // The four leading characters move to the end, the country letters as the fixed digit
        // string followed by the two check digits. The loop folds in one digit at a time, keeping
        // rest below 97, and treats every character as a digit.
        const std::string moved = o.iban.substr(4) + "3010" + o.iban.substr(2, 2);
        int rest = 0;
        for (char c : moved) rest = (rest * 10 + (c - '0')) % 97;
        EXPECT_EQ(rest, 1) << o.iban;
    }
    for (const auto& e : DemoEmployees()) {
        // A code built from a birth date and sex must decode to the same date and sex.
        const std::string code = TaxpayerCodeFor(e.birthYear, e.birthMonth, e.birthDay, 321, e.female);
        const TaxpayerCodeInfo info = DecodeTaxpayerCode(code);
        EXPECT_EQ(info.birth, Date(e.birthYear, e.birthMonth, e.birthDay)) << e.name;
        EXPECT_EQ(info.sex, e.female ? "Ж" : "M") << e.name;
    }
}

TEST(DemoDirectories, DescriptionsParseAndShowFieldsOfTheirTables) {
    // Maps each description file to the field names of every table that uses it; every row must
    // have one value per field.
    std::map<std::string, std::set<std::string>> fieldsOf;
    for (const auto& d : DemoDirectoryList(kYear)) {
        for (const auto& f : d.table.fields) fieldsOf[d.defs].insert(f.name);
        for (const auto& row : d.table.rows) ASSERT_EQ(row.size(), d.table.fields.size()) << d.table.file;
    }
    const auto descriptions = DemoDescriptions();
    // There is one description per distinct file, and each must parse from its Windows-1251 bytes
    // with no issues.
    ASSERT_EQ(descriptions.size(), fieldsOf.size());
    for (const auto& desc : descriptions) {
        SCOPED_TRACE(desc.file);
        const DescriptionParse parsed = ParseDescriptionBytes(Utf8ToWin1251(desc.text));
        for (const auto& issue : parsed.issues) ADD_FAILURE() << "line " << issue.line << ": " << issue.text;
        const auto& fields = fieldsOf.at(desc.file);
        ASSERT_FALSE(parsed.description.columns.empty());
        // Every column of a type other than U, and every edit control, must name a field of its
        // tables.
        for (const auto& col : parsed.description.columns)
            if (col.type != 'U') {
                EXPECT_TRUE(fields.count(col.field)) << col.field;
            }
        for (const auto& c : parsed.description.controls)
            if (c.kind == ControlKind::Edit) {
                EXPECT_TRUE(fields.count(c.name)) << c.name;
            }
    }
}

TEST(DemoDirectories, RatesCoverEveryDayOfTheYear) {
    const auto rates = DemoRates(kYear);
    for (const char* code : {"USD", "EUR"}) {
        // Steps one day at a time until AddDays crosses into the next year.
        for (Date d(kYear, 1, 1); d.year() == kYear; d = d.AddDays(1)) {
            const double r = DemoRateOn(rates, code, d.year(), d.month(), d.day());
            ASSERT_GT(r, 30.0) << code << " " << d.month() << "/" << d.day();
            ASSERT_LT(r, 60.0);
        }
    }
}

// Plays a year and checks what an accountant would check in the books.
void CheckYear(long target, std::uint64_t seed) {
    DemoJournal journal(kYear, target, seed);
    std::map<std::string, double> balance;
    // Opening balances are stored as debit minus credit, for accounts that are neither synthetic
    // nor of type F; postings may use only these codes.
    for (const auto& a : DemoAccounts())
        if (!a.synthetic && a.type != 'F') balance[a.code] = a.debit - a.credit;
    std::map<int, double> stock;
    long total = 0;
    // The generator must close these accounts to zero at each month end.
    const std::set<std::string> nominal = {"702", "714", "719", "902", "91", "92", "93", "945", "949", "981"};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const auto month = journal.Month(m);
        total += static_cast<long>(month.size());
        double debits = 0, credits = 0;
        int lastDay = 0;
        for (const auto& p : month) {
            ASSERT_GT(p.sum, 0.0);
            // Sums must be whole cents: rounding to two places leaves them unchanged.
            ASSERT_EQ(std::round(p.sum * 100) / 100, p.sum);
            ASSERT_GE(p.day, lastDay);
            ASSERT_LE(p.day, Date::DaysInMonth(kYear, m));
            // Document numbers must fit six bytes in the DOS page.
            ASSERT_LE(Utf8ToDos(p.doc).size(), 6u);
            ASSERT_TRUE(balance.count(p.debit)) << p.debit;
            ASSERT_TRUE(balance.count(p.credit)) << p.credit;
            lastDay = p.day;
            debits += p.sum;
            credits += p.sum;
            balance[p.debit] += p.sum;
            balance[p.credit] -= p.sum;
            // The stock of each good on 281 moves by quantity and may never go below zero,
            // allowing 1e-9 for floating error.
            if (p.debit == "281") stock[p.debitObject] += p.quantity;
            if (p.credit == "281") stock[p.creditObject] -= p.quantity;
            ASSERT_GE(stock[p.creditObject], -1e-9) << "good " << p.creditObject;
            // 301 and 311/1 may not go below zero after any posting, within half a cent.
            ASSERT_GE(balance["301"], -0.005);
            ASSERT_GE(balance["311/1"], -0.005);
        }
        EXPECT_NEAR(debits, credits, 0.005);
        for (const auto& a : nominal) EXPECT_NEAR(balance[a], 0.0, 0.005) << a;
        double trial = 0;
        for (const auto& [code, b] : balance) trial += b;
        // Opening balances net to zero and each posting adds and subtracts the same sum, so the
        // total of all balances stays zero.
        EXPECT_NEAR(trial, 0.0, 0.01);
        // The journal's own balance of 311/1 must match this replay.
        EXPECT_NEAR(journal.Balance("311/1"), balance["311/1"], 0.01);
    }
    EXPECT_NEAR(balance["791"], 0.0, 0.005);  // the year's result went to 441
    EXPECT_GE(total, target);
    // The generator may overshoot the target by at most 15 postings a month, 12 × 15 = 180 over
    // the year.
    EXPECT_LE(total, target + 12 * 15);
}

TEST(DemoJournal, YearKeepsTheBooksSound) { CheckYear(DemoJournal::kDefaultTarget, 20240101); }
TEST(DemoJournal, LargeYearForBenchmarks) { CheckYear(60000, 7); }

TEST(DemoJournal, SameSeedSameYear) {
    // a and b share seed 5, while c uses 6.
    DemoJournal a(kYear, 1200, 5), b(kYear, 1200, 5), c(kYear, 1200, 6);
    const auto ma = a.Month(1), mb = b.Month(1), mc = c.Month(1);
    ASSERT_EQ(ma.size(), mb.size());
    for (std::size_t i = 0; i < ma.size(); ++i) {
        EXPECT_EQ(ma[i].debit, mb[i].debit);
        EXPECT_EQ(ma[i].sum, mb[i].sum);
    }
    bool differs = ma.size() != mc.size();
    // A different seed must give a first month that differs in size or in some sum.
    for (std::size_t i = 0; !differs && i < ma.size(); ++i) differs = ma[i].sum != mc[i].sum;
    EXPECT_TRUE(differs);
}

TEST(DemoCompany, FolderReadsBack) {
    DemoFolder folder;
    ScriptedPrompt prompt;
    NullStatusSink status;
    DemoCompany company({folder.str(), kYear, 1500, 11, Lang::Ukrainian});
    // The prompt's last message explains a failure.
    ASSERT_TRUE(company.Create(prompt, status)) << prompt.last();
    const DemoSummary& s = company.Summary();

    Options options;
    options.Load(folder.str());
    // Each loader must read back what Create wrote: the organisation name and language, then a
    // chart with as many accounts as the summary reports.
    EXPECT_EQ(options.OrgName(), DemoCompany::kOrganisationName);
    EXPECT_EQ(options.Language(), Lang::Ukrainian);

    Chart chart;
    const ChartLoadReport loaded = ChartFile(folder.str(), kYear).Load(chart, false, prompt, Lang::Ukrainian);
    EXPECT_EQ(loaded.count, s.accounts);
    EXPECT_TRUE(BalanceOf(chart).agrees);

    TansSettings ts;
    ts.currentFolder = folder.str();
    ts.dataFolder = folder.str();
    // Directory descriptions are looked up in the FORM subfolder.
    ts.descriptorFolder = (folder.path() / "FORM").string();
    ts.year = kYear;
    TANS tans(ts, prompt);
    ASSERT_TRUE(tans.LoadRegistry());
    ASSERT_EQ(tans.DirectoryCount(), s.directories);
    long objects = 0;
    for (const auto& d : DemoDirectoryList(kYear)) {
        // Each directory table must hold as many live records as generated rows. Its registry
        // entry is found by the code's first character and must have a description.
        EXPECT_EQ(CountRecords(folder.path() / d.table.file), static_cast<long>(d.table.rows.size())) << d.table.file;
        objects += static_cast<long>(d.table.rows.size());
        const auto entry = tans.FindDirectory(d.code[0]);
        ASSERT_TRUE(entry.has_value()) << d.code;
        const auto* description = tans.Description(*entry);
        ASSERT_NE(description, nullptr) << d.code;
    }
    EXPECT_EQ(objects, s.objects);
    EXPECT_EQ(CountRecords(folder.path() / "user.dbf"), 9);
    // Object numbers start at 1 while the lists start at 0: O 1 is the first organisation, S 2 the
    // second employee, and T 5 the fifth good, named with its article.
    EXPECT_EQ(DosToUtf8(tans.ObjectName('O', 1)), DemoOrganisations()[0].name);
    EXPECT_EQ(DosToUtf8(tans.ObjectName('S', 2)), DemoEmployees()[1].name);
    const DemoGood& g = DemoGoods()[4];
    EXPECT_EQ(DosToUtf8(tans.ObjectName('T', 5)), g.name + " " + g.article);

    long transactions = 0;
    for (int m = 1; m <= 12; ++m) {
        // Each month's journal is read with the saved options, and every account it posts to must
        // exist in the chart.
        TTran tran(JournalEnv::FromOptions(options, folder.str(), kYear, m));
        tran.SetMonth(m);
        ASSERT_TRUE(tran.Read());
        ASSERT_GT(tran.Count(), 0);
        double debits = 0, credits = 0;
        for (const auto& e : tran.Entries()) {
            EXPECT_NE(chart.FindAccount(e.rec.Debit()), nullptr);
            EXPECT_NE(chart.FindAccount(e.rec.Credit()), nullptr);
            debits += e.rec.Sum();
            credits += e.rec.Sum();
        }
        EXPECT_NEAR(debits, credits, 0.005);
        transactions += tran.Count();
    }
    // Over twelve months the entries must add up to the summary's count.
    EXPECT_EQ(transactions, s.transactions);
}

TEST(DemoCompany, OperationsBeyondNumOpMoveToTheNextInstance) {
    struct Case {
        std::uint32_t operation;
        char item;
        std::uint16_t numOp;
    };
    // Each instance, written as item '1', '2', '3', holds operations 1 to 65535. So 65536 is the
    // first operation of '2', and 131071 = 2 × 65535 + 1 is the first of '3'.
    for (const Case c : {Case{1, '1', 1}, Case{65535, '1', 65535}, Case{65536, '2', 1}, Case{131071, '3', 1}}) {
        DemoPosting p;
        p.debit = "361";
        p.credit = "702";
        p.sum = 1;
        p.operation = c.operation;
        const tranz t = DemoCompany::TransactionOf(p);
        EXPECT_EQ(t.Item(), static_cast<std::uint8_t>(c.item)) << c.operation;
        EXPECT_EQ(t.NumOp(), c.numOp) << c.operation;
        // Every demo transaction carries task D.
        EXPECT_EQ(t.Task(), 'D');
    }
}

TEST(DemoCompany, RefusesAFolderWithFiles) {
    DemoFolder folder;
    // Creating the folder and one file in it makes it non-empty.
    fs::create_directories(folder.path());
    std::ofstream(folder.path() / "notes.txt") << "mine";
    ScriptedPrompt prompt;
    NullStatusSink status;
    DemoCompany company({folder.str(), kYear, 100, 1, Lang::Ukrainian});
    const Result r = company.Create(prompt, status);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message().find("не порожня"), std::string::npos) << r.message();
    // A refusal leaves the folder as it was, holding only that one file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace srw
