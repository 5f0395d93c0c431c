// The run state of the analytic rests table: a run of months that reads
// each month's opening rests from memory and writes its stamps at the end
// must leave the files exactly as a run that reads and stamps every month,
// must read a file someone else wrote in between, and must leave months
// stale, never current, when it fails.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <thread>

#include "balances/MbCalc.h"
#include "balances/MbCalcAnalytic.h"
#include "storage/FileIo.h"
#include "test_ancalc_fixture.h"

namespace srw::ancalc_test {
namespace {

const AccountCode k3611 = Code("361/1");
const AccountCode k3612 = Code("361/2");
const AccountCode k6311 = Code("631/1");
const AccountCode kAnalytic[] = {k3611, k3612, k6311};

// 361/1 by document with quantities, 361/2 neither, 631/1 quantities in a
// file laid out by another tool (no NN, no SUM2 field).
std::vector<ChartRecord> Chart3() {
    return {Row("311", 'A', ' ', 0),           Row("361/1", 'A', 'O', kRecalc | kPerDoc | kQty),
            Row("361/2", 'A', 'O', kRecalc),   Row("631/1", 'P', 'K', kRecalc | kQty),
            Row("701", 'P', ' ', 0)};
}

tranz T(Side debit, Side credit, double sum, const char* doc = "", double nn = 0, double sum2 = 0) {
    tranz t = Tran(debit, credit, sum, doc, nn);
    t.SetSum2(sum2);
    return t;
}

// Four months. Object 9 of 361/1 nets to 0.0004 in January (no record) and
// gets 0.0007 in February: still no record, unless January's remainder were
// carried. 361/2 keeps no quantities: object 3's pieces must not be carried
// either. 631/1's file has no NN: object 8's pieces read back as none.
std::vector<tranz> MonthOf(int m) {
    switch (m) {
    case 1:
        return {T({"361/1", 'O', 5}, {"701"}, 1000.0, "A1", 0, 50.0),
                T({"361/1", 'O', 7}, {"701"}, 250.5, "B2", 3.0, 7.0),
                T({"311"}, {"361/1", 'O', 5}, 400.0, "A1", 0, 20.0),  T({"361/1", 'O', 9}, {"701"}, 100.0004, "Z"),
                T({"311"}, {"361/1", 'O', 9}, 100.0, "Z"),            T({"361/1", 'O', 11}, {"701"}, 0.0, "Q", 2.0),
                T({"361/2", 'O', 3}, {"701"}, 0.0, "", 5.0),          T({"361/2", 'O', 4}, {"701"}, 70.0, "", 0, 3.0),
                T({"311"}, {"631/1", 'K', 2}, 300.0, "", 4.0),        T({"311"}, {"631/1", 'K', 8}, 0.0, "", 1.0)};
    case 2:
        return {T({"361/1", 'O', 9}, {"701"}, 0.0007, "Z"), T({"361/1", 'O', 5}, {"701"}, 70.0, "A3", 1.0, 1.5),
                T({"361/2", 'O', 3}, {"701"}, 10.0), T({"311"}, {"631/1", 'K', 8}, 0.0, "", 1.0)};
    case 3:
        return {T({"311"}, {"361/1", 'O', 5}, 600.0, "A1"), T({"361/1", 'O', 7}, {"701"}, -250.5, "B2", -3.0),
                T({"631/1", 'K', 2}, {"311"}, 300.0, "", 4.0)};
    default:
        return {T({"361/2", 'O', 4}, {"701"}, 0.5), T({"361/1", 'O', 12}, {"701"}, 1.0, "A1")};
    }
}

// Months 1 .. last of MonthOf into the journals.
void PostMonths(Company& co, int last) {
    for (int m = 1; m <= last; ++m) ASSERT_TRUE(co.Post(m, MonthOf(m)));
}

// A file of 631/1 as another tool lays it out: no NN, no SUM2.
void MakeShortLayoutFile(const Company& co) {
    Tdbf t;
    t.SetFileName(co.RestsFile('K', "631/1"));
    t.AddField("AOBJ", 'C', 0, 2);
    t.AddField("NDOK", 'C', 0, 6);
    t.AddField("MONTH", 'C', 0, 1);
    t.AddField("SUM", 'C', 0, 8);
    ASSERT_TRUE(t.CreateFile());
    t.Close();
}

// Counts reads of records (past any header) of the rests files: reading
// the file back or reading through it to find where a month starts.
class CountingIo final : public FileIo {
public:
    ssize_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) override {
        if (offset > 32 && size > 1) ++recordReads;   // header at 0, field descriptors at 32
        return FileIo::ReadAt(fd, data, size, offset);
    }
    int recordReads = 0;
};

struct Close {
    double debit = 0, credit = 0;
    bool operator==(const Close&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Close& c) {
        return out << c.debit << "/" << c.credit;
    }
};

// The General Ledger's analytic step for months from..to, every analytic
// account; `between` runs after each month.
std::vector<Close> StepMonths(Company& co, TAnCalc& calc, int from, int to,
                              const std::function<void(int)>& between = {}) {
    std::vector<Close> out;
    for (int m = from; m <= to; ++m) {
        const JournalStamp used = TakeJournalStamp(co.env.journal, m);
        TTran tt(co.env.journal);
        tt.SetMonth(m);
        EXPECT_TRUE(tt.Read());
        for (const AccountCode& a : kAnalytic) {
            const ChartRecord* row = co.chart.FindAccount(a);
            Close c;
            EXPECT_TRUE(CalcAnStep(a, row->Type(), row->Flags(), m, tt, used, calc, c.debit, c.credit));
            out.push_back(c);
        }
        if (between) between(m);
    }
    return out;
}

// Every rests file's bytes, the write date (bytes 1-3) left out.
std::map<std::string, std::string> RestsImages(const Company& co) {
    std::map<std::string, std::string> out;
    for (auto [letter, code] : {std::pair{'O', "361/1"}, {'O', "361/2"}, {'K', "631/1"}}) {
        std::string b = co.Bytes(co.RestsFile(letter, code));
        if (b.size() > 4) b.replace(1, 3, "   ");
        out[code] = b;
    }
    return out;
}

void ExpectSameItems(const TAnCalc& got, const TAnCalc& want) {
    ASSERT_EQ(got.Count(), want.Count());
    for (int i = 0; i < want.Count(); ++i) {
        SCOPED_TRACE(i);
        const anitem& g = got.Items()[static_cast<std::size_t>(i)];
        const anitem& w = want.Items()[static_cast<std::size_t>(i)];
        EXPECT_EQ(g.object, w.object);
        EXPECT_EQ(g.doc, w.doc);
        EXPECT_EQ(g.sum, w.sum);
        EXPECT_EQ(g.nn, w.nn);
        EXPECT_EQ(g.sum2, w.sum2);
    }
}

class AnRunCarry : public ::testing::TestWithParam<bool> {   // second amount on
protected:
    void SetUp() override {
        co.env.secondAmount = GetParam();
        MakeShortLayoutFile(co);
        PostMonths(co, 4);
    }
    Company co{Chart3()};
};

TEST_P(AnRunCarry, SameFilesStampsAndRestsAsAMonthByMonthRun) {
    // Month by month, as without a run: every file read back and stamped.
    CountingIo plainIo;
    co.env.io = &plainIo;
    TAnCalc plain(co.env);
    const std::vector<Close> plainCloses = StepMonths(co, plain, 1, 4);
    const auto plainImages = RestsImages(co);
    std::map<std::string, RestsStamps> plainStamps;
    for (auto [letter, code] : {std::pair{'O', "361/1"}, {'O', "361/2"}, {'K', "631/1"}}) {
        const auto s = ReadStamps(co.RestsFile(letter, code));
        ASSERT_TRUE(s) << code;
        plainStamps[code] = *s;
    }
    ASSERT_GT(plainIo.recordReads, 0) << "the counter must see a plain run's reads";

    // The same months as one run, over the files the plain run left.
    CountingIo runIo;
    co.env.io = &runIo;
    std::vector<Close> runCloses;
    {
        TAnCalc run(co.env);
        run.KeepRunState(true);
        runCloses = StepMonths(co, run, 1, 1);
        const int januaryReads = runIo.recordReads;
        const auto more = StepMonths(co, run, 2, 4, [&](int m) {
            // What the run reads from memory is what the file says.
            for (const AccountCode& a : kAnalytic) {
                SCOPED_TRACE(FormatCode(a) + " month " + std::to_string(m));
                TAnCalc fromFile(co.env);
                fromFile.SetAccount(a);
                const int before = runIo.recordReads;
                run.SetAccount(a);
                ASSERT_TRUE(run.ReadRests(m));
                EXPECT_EQ(runIo.recordReads, before);
                ASSERT_TRUE(fromFile.ReadRests(m));
                ExpectSameItems(run, fromFile);
                runIo.recordReads = before;
                run.Clear();
            }
        });
        runCloses.insert(runCloses.end(), more.begin(), more.end());
        EXPECT_EQ(runIo.recordReads, januaryReads) << "months 2-4 read no record of any rests file";
        EXPECT_EQ(FirstStaleAnMonth(co.env, 4, k3611, 1), 1) << "no stamp before the run ends";
        EXPECT_TRUE(run.FlushStamps());
    }
    EXPECT_EQ(runCloses, plainCloses);
    EXPECT_EQ(RestsImages(co), plainImages);
    for (auto [letter, code] : {std::pair{'O', "361/1"}, {'O', "361/2"}, {'K', "631/1"}}) {
        SCOPED_TRACE(code);
        const std::string path = co.RestsFile(letter, code);
        const auto s = ReadStamps(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->months, plainStamps[code].months);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(s->restsSize, st.st_size);
        EXPECT_EQ(s->restsMtimeNs, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec);
        EXPECT_EQ(FirstStaleAnMonth(co.env, 4, Code(code), 1), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(SecondAmount, AnRunCarry, ::testing::Bool());

// Another calculator rewrites 361/1's February between February and March
// of the run: March must start from what the file then holds.
TEST(AnRunCarryShared, AFileWrittenByAnotherCalculatorIsReadAgain) {
    struct Case {
        const char* what;
        double extra;   // added to object 5 under "A3": an item of its own, or the existing one
        const char* doc;
    };
    const Case cases[] = {{"one record more", 9.0, "NEW"}, {"same size, another amount", 9.0, "A3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Close> closes[2];
        std::map<std::string, std::string> images[2];
        for (const bool keep : {false, true}) {
            Company co(Chart3());
            MakeShortLayoutFile(co);
            PostMonths(co, 4);
            TAnCalc calc(co.env);
            calc.KeepRunState(keep);
            closes[keep] = StepMonths(co, calc, 1, 4, [&](int m) {
                if (m != 2) return;
                // File times tick coarsely: a rewrite within the same tick and
                // of the same size would look like the run's own file.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                TAnCalc other(co.env);
                other.SetAccount(k3611);
                ASSERT_TRUE(other.ReadRests(2));
                other.AddItem('O', 5, c.doc, c.extra, 0, 0);
                ASSERT_TRUE(other.WriteRests(2, nullptr));
            });
            calc.FlushStamps();
            images[keep] = RestsImages(co);
            EXPECT_LE(FirstStaleAnMonth(co.env, 4, k3611, 1), 2) << "February was not computed from its journal";
        }
        EXPECT_EQ(closes[true], closes[false]);
        EXPECT_EQ(images[true], images[false]);
    }
}

// Writes of the rests files fail from the `from`-th opening for writing on:
// all of them, or only the patch of the last-month byte (the month's records
// are then in the file, its header says otherwise).
class FaultFrom final : public FileIo {
public:
    enum class Kind { None, Every, PatchOnly };
    FaultFrom(Kind kind, int from) : kind_(kind), from_(from) {}
    int Open(const std::string& path, OpenMode mode) override {
        if (mode == OpenMode::ReadWrite) ++opened_;
        return FileIo::Open(path, mode);
    }
    ssize_t WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset) override {
        const bool armed = kind_ != Kind::None && opened_ >= from_;
        if (armed && (kind_ == Kind::Every || (offset == 12 && size == 1))) return -EIO;
        return FileIo::WriteAt(fd, data, size, offset);
    }
    bool Truncate(int fd, std::int64_t size) override {
        if (kind_ == Kind::Every && opened_ >= from_) return false;
        return FileIo::Truncate(fd, size);
    }

private:
    Kind kind_;
    int from_;
    int opened_ = 0;
};

struct FaultCase {
    const char* what;
    FaultFrom::Kind kind;
    int firstStale;   // of 361/1 once the run is over
};
const FaultCase kFaults[] = {
    {"no failure", FaultFrom::Kind::None, 4},
    {"March not written at all", FaultFrom::Kind::Every, 3},
    {"March written, its header patch failed", FaultFrom::Kind::PatchOnly, 1},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }

// Months 1-3 posted; the case of the parameter.
class AnRunCarryStamps : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override { PostMonths(co, 3); }
    Company co{Chart3()};
};

// 361/1 alone, months 1-3: its March is its third opening for writing.
TEST_P(AnRunCarryStamps, OnDiskWhenTheRunEndsAndStaleAfterAFailure) {
    const FaultCase& c = GetParam();
    FaultFrom io(c.kind, 3);
    co.env.io = &io;
    {
        TAnCalc calc(co.env);
        calc.KeepRunState(true);
        for (int m = 1; m <= 3; ++m) {
            TTran tt(co.env.journal);
            tt.SetMonth(m);
            ASSERT_TRUE(tt.Read());
            double d = 0, k = 0;
            const bool ok = CalcAnStep(k3611, 'A', kRecalc, m, tt, TakeJournalStamp(co.env.journal, m), calc, d, k);
            EXPECT_EQ(ok, m < 3 || c.kind == FaultFrom::Kind::None) << m;
            if (!ok) break;
        }
        EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 1) << "stamps wait for the end of the run";
    }   // the table goes: its stamps are written
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), c.firstStale);
    co.env.io = nullptr;
    ASSERT_TRUE(CheckAn(co.env, 3, k3611));
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 4);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 3, 'O', k3611, 5).sum, 70.0);
}

// The General Ledger writes the stamps its analytic step kept back when a
// run of months ends, also when the step failed on the way.
TEST_P(AnRunCarryStamps, TheLedgerRunWritesThemAtItsEnd) {
    const FaultCase& c = GetParam();
    // 361/1 is the first analytic row: its March is the seventh opening.
    FaultFrom io(c.kind, 7);
    AnEnv an = co.env;
    an.io = &io;
    MbCalcAnalytic step(an);
    MbEnv env;
    env.journal = co.env.journal;
    env.chart = &co.chart;
    env.analytic = &step;
    MbCalc ledger(env);
    ASSERT_TRUE(ledger.RecalcMonths(1, 3).ok());
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), c.firstStale);
    if (c.kind == FaultFrom::Kind::None) {
        for (const AccountCode& a : {k3612, k6311}) EXPECT_EQ(FirstStaleAnMonth(co.env, 3, a, 1), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, AnRunCarryStamps, ::testing::ValuesIn(kFaults));

} // namespace
} // namespace srw::ancalc_test
