// Keeping analytic rests current: what makes a month stale, the questions
// CheckAn asks, write failures, the General Ledger's analytic step, the
// year file and RecalcAnList.

#include <gtest/gtest.h>

#include <cerrno>

#include "storage/FileIo.h"
#include "storage/common/Dates.h"
#include "test_ancalc_fixture.h"

namespace srw::ancalc_test {
namespace {

const AccountCode k3611 = Code("361/1");

// Only 281 is built with a fifth argument, 'S'; RecalcAnList below hands 281 to goodsRecalc and
// does not compute it as analytic rests.
std::vector<ChartRecord> SmallChart() {
    return {Row("311", 'A', ' ', 0), Row("361/1", 'A', 'O', kRecalc | kPerDoc | kQty), Row("701", 'P', ' ', 0),
            Row("281", 'A', 'T', kRecalc | kQty, 'S')};
}

// Debits object `object` of 361/1 against 701, so each call adds `sum` to that object's rest; a
// negative sum lowers it.
tranz Sale(std::uint16_t object, double sum, const char* doc = "A1") {
    return Tran({"361/1", 'O', object}, {"701"}, sum, doc);
}

class AnStaleness : public ::testing::Test {
protected:
    // Months 1 to 3 post 100, 200 and 300 for object 5, so March's rest is 600; a first stale
    // month of 4, one past the last, means every month is current.
    void SetUp() override {
        for (int m = 1; m <= 3; ++m) ASSERT_TRUE(co.Post(m, {Sale(5, 100.0 * m)}));
        ASSERT_TRUE(CheckAn(co.env, 3, k3611));
        ASSERT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 4);
    }
    // Closing sum of object 5 in `month`, read back through GetAnRest.
    double Rest(int month) { return GetAnRest(co.env, month, 'O', k3611, 5).sum; }
    // Backdates the month's journal file time by `ago`, so tests can choose which journal looks
    // changed first.
    void SetJournalTime(int month, std::chrono::minutes ago) {
        std::filesystem::last_write_time(co.Journal(month), std::filesystem::file_time_type::clock::now() - ago);
    }
    Company co{SmallChart()};
};

TEST_F(AnStaleness, CurrentRestsAreLeftAloneAndNothingIsAsked) {
    // Asking is switched on, so a zero question count shows nothing was found stale.
    co.env.askRecalc = true;
    const std::string before = co.Bytes(co.RestsFile('O', "361/1"));
    EXPECT_TRUE(CheckAn(co.env, 3, k3611));
    EXPECT_TRUE(CheckAn(co.env, 2, k3611));
    EXPECT_EQ(co.prompt.questions(), 0);
    EXPECT_EQ(co.Bytes(co.RestsFile('O', "361/1")), before);
    // Out of range months do nothing at all.
    for (int n : {0, 13}) EXPECT_TRUE(CheckAn(co.env, n, k3611));
    EXPECT_EQ(co.prompt.questions(), 0);
    EXPECT_DOUBLE_EQ(Rest(3), 600.0);
}

// The old rule took the most recently modified journal: with January changed
// first and March later, it recomputed from March and January's change was
// never seen again.
TEST_F(AnStaleness, TheEarliestChangedMonthIsRecomputed) {
    // January gets 1 more and March 2 more, and January's journal is made the older. Recomputing
    // from the earliest changed month gives 100 + 1 = 101 in January and 600 + 1 + 2 = 603 in
    // March.
    ASSERT_TRUE(co.Post(1, {Sale(5, 1.0)}, false));
    SetJournalTime(1, std::chrono::minutes(30));
    ASSERT_TRUE(co.Post(3, {Sale(5, 2.0)}, false));
    SetJournalTime(3, std::chrono::minutes(10));
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 1);
    ASSERT_TRUE(CheckAn(co.env, 3, k3611));
    EXPECT_DOUBLE_EQ(Rest(1), 101.0);
    EXPECT_DOUBLE_EQ(Rest(3), 603.0);
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 4);
}

// An edit in place keeps the size; a restored file time hides it from any
// rule that compares times.
TEST_F(AnStaleness, AnEditWithTheOldFileTimeIsSeen) {
    // February's only sale goes from 200 to 250 with an equal-size record, and the file time is
    // put back. Staleness must still show from month 2, and March then becomes 100 + 250 + 300 =
    // 650.
    const auto oldTime = std::filesystem::last_write_time(co.Journal(2));
    TTran tt(co.env.journal);
    tt.SetMonth(2);
    ASSERT_TRUE(tt.Read());
    ASSERT_EQ(tt.Count(), 1);
    TranEntry e = *tt.GetEntry(0);
    e.rec.SetSum(250.0);
    ASSERT_TRUE(tt.SaveEditedTran(e));
    std::filesystem::last_write_time(co.Journal(2), oldTime);

    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 2);
    ASSERT_TRUE(CheckAn(co.env, 3, k3611));
    EXPECT_DOUBLE_EQ(Rest(3), 650.0);
}

TEST_F(AnStaleness, RestsFileWrittenByOtherMeansIsNotTrusted) {
    // Rewrites SUM of the first record straight through Tdbf, bypassing the calculator, so the
    // file no longer matches what the calculator recorded, and month 1 counts as stale.
    Tdbf t;
    t.SetFileName(co.RestsFile('O', "361/1"));
    ASSERT_TRUE(t.OpenWrite());
    ASSERT_TRUE(t.ReadNext());
    t.SetDouble("SUM", 1.0);
    ASSERT_TRUE(t.WriteCurrent());
    t.Close();
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 1);
}

TEST_F(AnStaleness, AskingAndDecliningChangesNothing) {
    // Makes February stale. The declining prompt then makes CheckAn return false after one
    // question that names the account and the month, and the file's bytes must stay as they were.
    ASSERT_TRUE(co.Post(2, {Sale(5, 1.0)}));
    co.env.askRecalc = true;
    ScriptedPrompt no(false);
    co.env.journal.prompt = &no;
    const std::string before = co.Bytes(co.RestsFile('O', "361/1"));
    EXPECT_FALSE(CheckAn(co.env, 3, k3611));
    EXPECT_EQ(no.questions(), 1);
    EXPECT_NE(no.last().find("361/1"), std::string::npos);
    EXPECT_NE(no.last().find(MonthName(2, Lang::Ukrainian, false)), std::string::npos) << no.last();
    EXPECT_EQ(co.Bytes(co.RestsFile('O', "361/1")), before);
}

// The ledger reads a month, then the analytic step writes its rests: what
// was posted in between must not be taken as computed.
TEST(AnLedgerStep, PostingDuringTheCalculationLeavesTheMonthStale) {
    Company co(SmallChart());
    // Objects 5, 6 and 7 get 100, -30 and -50, which the step nets to a debit of 20.
    ASSERT_TRUE(co.Post(1, {Sale(5, 100.0), Sale(6, -30.0), Tran({"361/1", 'O', 7}, {"701"}, -50.0)}));
    // The stamp is taken before the extra posting of 7, so the rests written from `read` belong to
    // the older journal, and month 1 must stay stale until CheckAn brings object 5 to 107.
    const JournalStamp used = TakeJournalStamp(co.env.journal, 1);
    TTran read(co.env.journal);
    read.SetMonth(1);
    ASSERT_TRUE(read.Read());
    ASSERT_TRUE(co.Post(1, {Sale(5, 7.0)}));   // another workstation

    TAnCalc calc(co.env);
    double debit = 1, credit = 2;
    ASSERT_TRUE(CalcAnStep(k3611, 'A', kRecalc, 1, read, used, calc, debit, credit));
    EXPECT_DOUBLE_EQ(debit, 20.0);   // 100 - 30 - 50, netted
    EXPECT_DOUBLE_EQ(credit, 0.0);
    EXPECT_EQ(FirstStaleAnMonth(co.env, 1, k3611, 1), 1);
    ASSERT_TRUE(CheckAn(co.env, 1, k3611));
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 1, 'O', k3611, 5).sum, 107.0);

    // Type R keeps both sides; a row without the flag is left alone.
    TTran again(co.env.journal);
    again.SetMonth(1);
    ASSERT_TRUE(again.Read());
    // With type 'R' the positive rests 100 + 7 = 107 go to debit and the negatives 30 + 50 = 80 to
    // credit, instead of being netted.
    ASSERT_TRUE(CalcAnStep(k3611, 'R', kRecalc, 1, again, TakeJournalStamp(co.env.journal, 1), calc, debit, credit));
    EXPECT_DOUBLE_EQ(debit, 107.0);
    EXPECT_DOUBLE_EQ(credit, 80.0);
    debit = 1;
    // Flags of 0 mean the row is not recalculated, so the caller's debit of 1 is left unchanged.
    ASSERT_TRUE(CalcAnStep(k3611, 'A', 0, 1, again, used, calc, debit, credit));
    EXPECT_DOUBLE_EQ(debit, 1.0);
}

// Every write of the rests files fails while armed.
class FailingWrites final : public FileIo {
public:
    // Returns a negative errno as the failed write's result, on every write while `armed` is set.
    ssize_t WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset) override {
        if (armed) return -EIO;
        return FileIo::WriteAt(fd, data, size, offset);
    }
    bool Truncate(int fd, std::int64_t size) override { return !armed && FileIo::Truncate(fd, size); }
    bool armed = false;
};

TEST(AnWriteFailure, StopsTheChainAndLeavesTheMonthStale) {
    Company co(SmallChart());
    FailingWrites io;
    co.env.io = &io;
    for (int m = 1; m <= 3; ++m) ASSERT_TRUE(co.Post(m, {Sale(5, 100.0 * m)}));
    // January is computed before arming, so the failure starts at February.
    ASSERT_TRUE(CheckAn(co.env, 1, k3611));

    io.armed = true;
    // The chain stops at February: the last-month byte stays at 1, March is never tried, and
    // February is the first stale month.
    EXPECT_FALSE(CheckAn(co.env, 3, k3611));
    EXPECT_NE(co.prompt.last().find("аналітичних залишків"), std::string::npos) << co.prompt.last();
    EXPECT_EQ(co.LastMonthByte('O', "361/1"), 1) << "month 3 was not attempted";
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 2);

    // The ledger's step reports it and keeps its own closing rests.
    TTran tt(co.env.journal);
    tt.SetMonth(2);
    ASSERT_TRUE(tt.Read());
    TAnCalc calc(co.env);
    double debit = 5, credit = 6;
    // On failure the step leaves the caller's 5 and 6 in place rather than writing partial closing
    // rests.
    EXPECT_FALSE(CalcAnStep(k3611, 'A', kRecalc, 2, tt, TakeJournalStamp(co.env.journal, 2), calc, debit, credit));
    EXPECT_DOUBLE_EQ(debit, 5.0);
    EXPECT_DOUBLE_EQ(credit, 6.0);
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 2);

    io.armed = false;
    ASSERT_TRUE(CheckAn(co.env, 3, k3611));
    EXPECT_EQ(FirstStaleAnMonth(co.env, 3, k3611, 1), 4);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 3, 'O', k3611, 5).sum, 600.0);
}

// A person who can be asked, and who gives up.
class CancellingPrompt final : public UserPrompt {
public:
    // Keeps the last message and the last question so the test can check their text. OkCancel
    // always answers cancel, which stands for the person giving up.
    void Message(MessageKind, std::string_view text) override { told = text; }
    bool OkCancel(std::string_view text) override {
        asked = text;
        return false;
    }
    bool YesNo(std::string_view) override { return true; }
    std::optional<std::string> AskValue(std::string_view, std::string_view) override { return std::nullopt; }
    bool Interactive() const override { return true; }
    std::string told, asked;
};

// Another workstation holds the writer lock of the rests file: the write
// is given up (asked, or after the batch wait), the file stays as it was and
// the month stays stale.
TEST(AnWriteFailure, LockedRestsFileIsLeftUnchanged) {
    // Runs once without a prompt, where the write is given up after the batch wait, and once with
    // a person who cancels.
    for (bool interactive : {false, true}) {
        SCOPED_TRACE(interactive);
        Company co(SmallChart());
        CancellingPrompt person;
        if (interactive) co.env.journal.prompt = &person;
        ASSERT_TRUE(co.Post(1, {Sale(5, 10.0)}));
        ASSERT_TRUE(co.Post(2, {Sale(5, 20.0)}));
        ASSERT_TRUE(CheckAn(co.env, 1, k3611));
        const std::string before = co.Bytes(co.RestsFile('O', "361/1"));

        Tdbf other;
        other.SetFileName(co.RestsFile('O', "361/1"));
        ASSERT_TRUE(other.OpenWrite());
        // While this header lock is held, CheckAn for February must fail. Once the lock is
        // released, the month can be recomputed to 10 + 20 = 30.
        ASSERT_TRUE(other.LockHeader());
        EXPECT_FALSE(CheckAn(co.env, 2, k3611));
        if (interactive) {
            EXPECT_EQ(person.asked.rfind("помилка блокування бази аналітичних залишків!", 0), 0u) << person.asked;
        }
        other.Close();
        EXPECT_EQ(co.Bytes(co.RestsFile('O', "361/1")), before);
        EXPECT_EQ(FirstStaleAnMonth(co.env, 2, k3611, 1), 2);
        ASSERT_TRUE(CheckAn(co.env, 2, k3611));
        EXPECT_DOUBLE_EQ(GetAnRest(co.env, 2, 'O', k3611, 5).sum, 30.0);
    }
}

TEST(AnYearFile, MonthRowsOfTheYear) {
    Company co(SmallChart());
    // Object 5 gets 1000 and -400, object 9 gets 100 and -100, and object 11 gets pieces 2 with no
    // amount. February pays off object 5 with 600.
    ASSERT_TRUE(co.Post(1, {Sale(5, 1000.0), Tran({"311"}, {"361/1", 'O', 5}, 400.0, "A1"), Sale(9, 100.0, "Z"),
                            Tran({"311"}, {"361/1", 'O', 9}, 100.0, "Z"), Tran({"361/1", 'O', 11}, {"701"}, 0.0, "Q", 2.0)}));
    ASSERT_TRUE(co.Post(2, {Tran({"311"}, {"361/1", 'O', 5}, 600.0, "A1")}));
    ASSERT_TRUE(MakeAnYearFile(co.env, k3611));

    Tdbf t;
    t.SetFileName(co.dir.file("zO3611__2005.dbf"));
    ASSERT_TRUE(t.OpenRead());
    struct Row { int month; std::uint16_t object; double deb, cred, sum, pr, kol; };
    std::vector<Row> rows;
    while (t.ReadNext())
        rows.push_back({static_cast<unsigned char>(t.GetRaw("MONTH")[0]), t.GetUInt16("AOBJ"), t.GetDouble("DEB"),
                        t.GetDouble("CRED"), t.GetDouble("SUM"), t.GetDouble("PR"), t.GetDouble("KOL")});
    // January: 5, 9 (zero now, still listed), 11; February: 5 paid off
    // (listed), 11; March to December: 11 only.
    ASSERT_EQ(rows.size(), 3u + 2u + 10u);
    // Object 11 keeps its 2 pieces in KOL every month up to December, while its PR of 2 appears
    // only in January. Object 9, at zero, and object 5 once paid off are still listed in their
    // month.
    const Row want[] = {{1, 5, 1000, 400, 600, 0, 0}, {1, 9, 100, 100, 0, 0, 0}, {1, 11, 0, 0, 0, 2, 2},
                        {2, 5, 0, 600, 0, 0, 0},      {2, 11, 0, 0, 0, 0, 2},   {12, 11, 0, 0, 0, 0, 2}};
    // Positions in `rows` of the expected rows: the first five, then index 14, December's row for
    // object 11, which is the last of the 3 + 2 + 10.
    const std::size_t at[] = {0, 1, 2, 3, 4, 14};
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[at[i]];
        EXPECT_EQ(r.month, want[i].month);
        EXPECT_EQ(r.object, want[i].object);
        EXPECT_DOUBLE_EQ(r.deb, want[i].deb);
        EXPECT_DOUBLE_EQ(r.cred, want[i].cred);
        EXPECT_DOUBLE_EQ(r.sum, want[i].sum);
        EXPECT_DOUBLE_EQ(r.pr, want[i].pr);
        EXPECT_DOUBLE_EQ(r.kol, want[i].kol);
    }
    // 701 keeps no objects, so no year file is made and the message says so.
    EXPECT_FALSE(MakeAnYearFile(co.env, Code("701")));
    EXPECT_NE(co.prompt.last().find("не аналітичний"), std::string::npos);
}

TEST(AnRecalcList, AnalyticAndGoodsAccounts) {
    Company co(SmallChart());
    co.env.journal.month = 2;
    ASSERT_TRUE(co.Post(1, {Sale(5, 10.0)}));
    ASSERT_TRUE(co.Post(2, {Sale(5, 20.0)}));
    // 281 needs goodsRecalc, so the list fails while that is unset.
    EXPECT_FALSE(RecalcAnList(co.env, "361/1;281")) << "no goods calculator to run";

    std::vector<std::pair<std::string, int>> goods;
    co.env.goodsRecalc = [&](const AccountCode& a, int month) {
        goods.emplace_back(FormatCode(a), month);
        return true;
    };
    // Spaces around codes, the plain account 701, the unknown 999 and the trailing separator are
    // all accepted. Only 281 goes to goodsRecalc, with the journal's month 2, and 361/1 is brought
    // current through February.
    EXPECT_TRUE(RecalcAnList(co.env, " 361/1; 281 ;701;999;"));
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0], std::make_pair(std::string("281"), 2));
    EXPECT_EQ(FirstStaleAnMonth(co.env, 2, k3611, 1), 3);
    EXPECT_DOUBLE_EQ(GetAnRest(co.env, 2, 'O', k3611, 5).sum, 30.0);
}

} // namespace
} // namespace srw::ancalc_test
