// TTran against real journal files: appending batches, refusals, in-place
// edits, deletion and restoring, closed months, readings and look-ups.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "ledger/TranRights.h"
#include "test_tran_fixture.h"

namespace srw::test {
namespace {

// Keeps what a reading reports instead of showing it: each progress caption, the number of steps,
// and whether a progress run is open. A test can then check that the run was both started and
// ended.
class RecordingStatus final : public StatusSink {
public:
    void ShowStatus(std::string_view) override {}
    void ProgressStart(std::string_view text, std::int64_t) override {
        captions.emplace_back(text);
        busy = true;
    }
    void ProgressStep(std::int64_t) override { ++steps; }
    void ProgressEnd() override { busy = false; }
    bool StatusBusy() const override { return busy; }
    std::vector<std::string> captions;
    int steps = 0;
    bool busy = false;
};

// Record numbers of the loaded entries in list order; most tests compare these rather than the
// records' contents.
std::vector<std::int32_t> RecNos(const TTran& tt) {
    std::vector<std::int32_t> out;
    for (const auto& e : tt.Entries()) out.push_back(e.recNo);
    return out;
}

TEST(WriteTran, AppendsWholeBatchesAfterEachOther) {
    JournalFolder f;
    TTran tt(f.Env());
    tt.Add(MakeTran(1, "301", "70", 100));
    tt.Add(MakeTran(2, "361", "701", 50));
    std::int32_t first = -1;
    // WriteTran passes back through its argument the record number of the first entry it appended.
    // That is 1 for the first two entries in an empty journal, then 3 when the same list is
    // written again, since writing does not clear the list.
    ASSERT_TRUE(tt.WriteTran(&first));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(tt.LastWrite().appended, 2);
    ASSERT_TRUE(tt.WriteTran(&first));
    EXPECT_EQ(first, 3);

    TTran reader(f.Env());
    ASSERT_TRUE(reader.Read());
    ASSERT_EQ(reader.Count(), 4);
    EXPECT_EQ(RecNos(reader), (std::vector<std::int32_t>{1, 2, 3, 4}));
    // Entries read from the journal carry the month the environment names.
    EXPECT_EQ(reader.Entries()[3].month, 3);
    // Two batches of 100 + 50 give 300, and the file holds all four records.
    EXPECT_DOUBLE_EQ(reader.TotalSum(), 300);
    EXPECT_EQ(reader.FileCount(), 4);
}

TEST(WriteTran, EmptyAndZeroBatches) {
    JournalFolder f;
    TTran empty(f.Env());
    // A list with nothing in it does not count as a successful write.
    EXPECT_FALSE(empty.WriteTran());

    TTran zeros(f.Env());
    // Amounts of 0 and 0.00005 both count as zero. They are skipped and counted, the call still
    // succeeds, and no journal file is created.
    zeros.Add(MakeTran(1, "301", "70", 0.00005));
    zeros.Add(MakeTran(1, "301", "70", 0));
    EXPECT_TRUE(zeros.WriteTran());
    EXPECT_EQ(zeros.LastWrite().skippedZero, 2);
    EXPECT_FALSE(std::filesystem::exists(f.Path("bk_03_05.dbf")));
}

TEST(WriteTran, ARefusedEntryStopsTheWholeBatchAndIsReported) {
    JournalFolder f;
    ASSERT_TRUE(f.Write({MakeTran(1, "301", "70", 1)}));
    const auto sizeBefore = f.Size("bk_03_05.dbf");

    JournalEnv env = f.Env();
    env.noDebit = AccountCodeList::Parse("20");
    TTran tt(env);
    tt.Add(MakeTran(1, "301", "70", 100));
    tt.Add(MakeTran(1, "20/1", "70", 100));
    tt.Add(MakeTran(1, "361", "701", 100));
    // One refused entry in the middle stops the whole batch. Nothing is appended, the refusal text
    // is kept in LastWrite and shown once through the prompt, and the file keeps its size.
    EXPECT_FALSE(tt.WriteTran());
    EXPECT_EQ(tt.LastWrite().refused, 1);
    EXPECT_EQ(tt.LastWrite().appended, 0);
    EXPECT_EQ(tt.LastWrite().refusals, "заборонені проводки в дебет 20/1\r");
    EXPECT_EQ(f.prompt.messages(), 1);
    EXPECT_EQ(f.Size("bk_03_05.dbf"), sizeBefore);

    // Asked for, the permitted ones go in; the result still says not all did.
    EXPECT_FALSE(tt.WriteTran(nullptr, TTran::BatchPolicy::SkipRefused));
    EXPECT_EQ(tt.LastWrite().appended, 2);
    TTran reader(f.Env());
    reader.Read();
    EXPECT_EQ(reader.Count(), 3);
}

TEST(WriteTran, ClosedMonthRefusedAndReported) {
    JournalFolder f;
    // With bit 3 set, month 3 refuses new entries while month 4 accepts them, and the refusal
    // creates no journal file.
    f.SetClosedMonths(1u << 3);
    TTran tt(f.Env());
    tt.Add(MakeTran(1, "301", "70", 100));
    EXPECT_FALSE(tt.WriteTran());
    EXPECT_TRUE(tt.LastWrite().monthClosed);
    EXPECT_EQ(f.prompt.last(), "місяць закритий для ввода проводок!");
    EXPECT_FALSE(std::filesystem::exists(f.Path("bk_03_05.dbf")));

    tt.SetMonth(4);
    EXPECT_TRUE(tt.WriteTran());
}

// Fails the n-th record append (a record and the end mark in one write).
class FailingAppend final : public FileIo {
public:
    FailingAppend(std::size_t recordBytes, int failAt) : recordBytes_(recordBytes), failAt_(failAt) {}
    ssize_t WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset) override {
        // Only writes of exactly one record plus one byte are counted as appends. The failAt_-th
        // of them returns -ENOSPC, and every other write goes through to FileIo.
        if (size == recordBytes_ + 1 && ++appends_ == failAt_) return -ENOSPC;
        return FileIo::WriteAt(fd, data, size, offset);
    }

private:
    std::size_t recordBytes_;
    int failAt_;
    int appends_ = 0;
};

TEST(WriteTran, AFailedAppendTakesBackTheWholeBatch) {
    JournalFolder f;
    ASSERT_TRUE(f.Write({MakeTran(1, "301", "70", 1), MakeTran(2, "301", "70", 2)}));
    const std::string before = f.dir.read("bk_03_05.dbf");
    // With 89-byte records, the third of the five appends fails after two of this batch's records
    // are already in the file.
    FailingAppend io(89, 3);
    JournalEnv env = f.Env();
    env.io = &io;
    TTran tt(env);
    for (int i = 0; i < 5; ++i) tt.Add(MakeTran(3, "361", "701", 10 + i));
    EXPECT_FALSE(tt.WriteTran());
    EXPECT_EQ(tt.LastWrite().appended, 0);
    EXPECT_EQ(f.prompt.last(), "помилка запису в базу проводок!");
    std::string after = f.dir.read("bk_03_05.dbf");
    // The batch must be taken back completely: the file has the same length and the same bytes,
    // apart from the three at offset 1, which a header update rewrites.
    ASSERT_EQ(after.size(), before.size());
    after.replace(1, 3, before.substr(1, 3));  // the date of the last update
    EXPECT_EQ(after, before);
}

TEST(CheckRight, ListsAreCodesNotText) {
    struct Case {
        const char* noDebit;
        const char* yesCredit;
        const char* debit;
        const char* credit;
        bool permitted;
    };
    const Case cases[] = {
        {"201/1", "", "20", "70", true},     // a listed 201/1 says nothing about 20
        {"20", "", "20/1", "70", false},      // a listed account covers its sub-accounts
        {"20/1", "", "20/2", "70", true},
        {"20/1, 301", "", "301", "70", false},
        {"", "70;361", "301", "70/5", true},
        {"", "70", "301", "701", false},     // 70 is not 701
        {"", "7O!", "301", "70", false},     // nothing but a typing error permits nothing
        {"*", "", "99", "70", false},
    };
    // Each case gets a fresh environment so the lists do not carry over. A refusal must always
    // fill why, and a permitted entry must leave it empty.
    for (const auto& c : cases) {
        JournalEnv env;
        env.noDebit = AccountCodeList::Parse(c.noDebit);
        env.yesCredit = AccountCodeList::Parse(c.yesCredit);
        std::string why;
        EXPECT_EQ(CheckRight(MakeTran(1, c.debit, c.credit, 1), env, why), c.permitted)
            << c.noDebit << " | " << c.yesCredit << " | " << c.debit << " -> " << c.credit << ": " << why;
        EXPECT_EQ(why.empty(), c.permitted);
    }
    // The reason is written in env.lang, here for a credit account missing from yesCredit.
    JournalEnv ru;
    ru.lang = Lang::Russian;
    ru.yesCredit = AccountCodeList::Parse("70");
    std::string why;
    CheckRight(MakeTran(1, "301", "631", 1), ru, why);
    EXPECT_EQ(why, "не разрешены проводки с кредита 631\r");
}

class InPlace : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from records 1 to 3 of month 3, whose days, documents and operation
        // numbers are 1, 2 and 3.
        ASSERT_TRUE(f.Write({MakeTran(1, "301", "70", 10, "1", 1), MakeTran(2, "20", "70", 20, "2", 2),
                             MakeTran(3, "361", "701", 30, "3", 3)}));
    }
    std::string Bytes() { return f.dir.read("bk_03_05.dbf"); }
    JournalFolder f;
};

TEST_F(InPlace, EditsDeletionsAndRestoresKeepCountAndLength) {
    const auto size = f.Size("bk_03_05.dbf");
    TTran tt(f.Env());
    ASSERT_TRUE(tt.Read());
    TranEntry e = *tt.GetEntry(0);
    e.rec.SetSum(11);
    // Editing and deleting rewrite records in place, so the file length does not change.
    EXPECT_TRUE(tt.WriteOne(e));
    EXPECT_TRUE(tt.DelTranByNum(2));
    EXPECT_EQ(f.Size("bk_03_05.dbf"), size);

    // ReadWithDel also loads deleted records and flags them, while ReadOne refuses a deleted
    // record and leaves the list empty.
    ASSERT_TRUE(tt.ReadWithDel());
    ASSERT_EQ(tt.Count(), 3);
    EXPECT_DOUBLE_EQ(tt.Entries()[0].rec.Sum(), 11);
    EXPECT_TRUE(tt.Entries()[1].deleted);
    EXPECT_FALSE(tt.ReadOne(2)) << "a deleted record";
    EXPECT_EQ(tt.Count(), 0);
    EXPECT_TRUE(tt.RestoreTranByNum(2));
    EXPECT_TRUE(tt.ReadOne(2));
    EXPECT_EQ(f.Size("bk_03_05.dbf"), size);
    // Bytes 4 to 7 of the dbf header hold the record count, little-endian, which is still 3 after
    // a delete and a restore.
    EXPECT_EQ(Bytes().substr(4, 4), std::string("\x03\x00\x00\x00", 4));
}

TEST_F(InPlace, RecordNumbersOutsideTheFileAreRefused) {
    const std::string before = Bytes();
    TTran tt(f.Env());
    tt.Read();
    // GetEntry takes a list index, which runs from 0 to 2 here.
    EXPECT_FALSE(tt.GetEntry(3).has_value());
    EXPECT_FALSE(tt.GetEntry(-1).has_value());
    // Record numbers start at 1 and stop at the file's last record. So 0, -1, 4 and 1000 are
    // refused by every in-place call, and the file stays byte for byte as it was.
    for (std::int32_t n : {0, -1, 4, 1000}) {
        TranEntry e = *tt.GetEntry(0);
        e.recNo = n;
        EXPECT_FALSE(tt.WriteOne(e)) << n;
        EXPECT_FALSE(tt.SaveEditedTran(e)) << n;
        EXPECT_FALSE(tt.DelTranByNum(n)) << n;
        EXPECT_FALSE(tt.RestoreTranByNum(n)) << n;
        EXPECT_FALSE(tt.ReadOne(n)) << n;
    }
    std::string after = Bytes();
    EXPECT_EQ(after, before);
}

TEST_F(InPlace, MovingATransactionOntoAForbiddenAccountIsRefused) {
    JournalEnv env = f.Env();
    env.noDebit = AccountCodeList::Parse("20");
    TTran tt(env);
    tt.Read();
    // Record 2 debits 20 from before the setting: its amount may still be corrected.
    TranEntry old = *tt.GetEntry(1);
    old.rec.SetSum(21);
    EXPECT_TRUE(tt.WriteOne(old));
    TranEntry moved = *tt.GetEntry(0);
    moved.rec.SetDebit(ParseCode("20/5"));
    const std::string before = Bytes();
    // The check looks at the new debit, so moving record 1 onto 20/5 is refused by both calls. The
    // reason goes to the prompt and no byte changes.
    EXPECT_FALSE(tt.WriteOne(moved));
    EXPECT_FALSE(tt.SaveEditedTran(moved));
    EXPECT_EQ(f.prompt.last(), "заборонені проводки в дебет 20/5\r");
    EXPECT_EQ(Bytes(), before);
}

TEST_F(InPlace, ClosedMonthNeedsTheLoggedAdministratorOverride) {
    f.SetClosedMonths(1u << 3);
    JournalEnv env = f.Env();
    TTran plain(env);
    plain.Read();
    TranEntry e = *plain.GetEntry(0);
    e.rec.SetSum(99);
    const std::string before = Bytes();
    // In a closed month every change to the accounting journal is refused, including deletion by
    // record and by operation.
    EXPECT_FALSE(plain.WriteOne(e));
    EXPECT_FALSE(plain.SaveEditedTran(e));
    EXPECT_FALSE(plain.DelTranByNum(1));
    EXPECT_FALSE(plain.DelTranOnOper(1, '0', 'A'));
    plain.SetJournal(JournalKind::Second);
    EXPECT_TRUE(plain.DelTranOnTask('0', 'A')) << "no second journal: nothing to delete";
    plain.SetJournal(JournalKind::Accounting);
    // An override needs env.log to record it; without a log it is refused and nothing is written.
    EXPECT_FALSE(plain.OverrideClosedMonth(true, "no log")) << "an override that cannot be logged";
    EXPECT_EQ(Bytes(), before);

    std::vector<std::string> log;
    // The log callback returns true to report that the line was recorded.
    env.log = [&](std::string_view line) {
        log.emplace_back(line);
        return true;
    };
    TTran admin(env);
    // A false first argument refuses the override, and edits stay refused until an override is
    // accepted.
    EXPECT_FALSE(admin.OverrideClosedMonth(false, "not an administrator"));
    EXPECT_FALSE(admin.SaveEditedTran(e));
    ASSERT_TRUE(admin.OverrideClosedMonth(true, "correction by order 5"));
    EXPECT_TRUE(admin.SaveEditedTran(e));
    // The accepted override writes exactly one log line, naming the month as 03.2005 together with
    // the given reason.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("03.2005"), std::string::npos);
    EXPECT_NE(log[0].find("correction by order 5"), std::string::npos);
}

TEST_F(InPlace, DeletingAnOperationOrATask) {
    ASSERT_TRUE(f.Write({MakeTran(4, "301", "70", 5, "4", 2, '0', 'A'), MakeTran(4, "301", "70", 5, "4", 2, '0', 'B'),
                         MakeTran(4, "301", "70", 5, "4", 2, 'X', 'A')}));
    TTran tt(f.Env());
    // Operation 2 with task '0' and item 'A' covers records 2 and 4. Records 5 (item 'B') and 6
    // (task 'X') each differ in one key and stay.
    EXPECT_TRUE(tt.DelTranOnOper(2, '0', 'A'));
    tt.Read();
    EXPECT_EQ(RecNos(tt), (std::vector<std::int32_t>{1, 3, 5, 6}));
    // Deleting by task and item also removes records 1 and 3, leaving 5 and 6.
    EXPECT_TRUE(tt.DelTranOnTask('0', 'A'));
    tt.Read();
    EXPECT_EQ(RecNos(tt), (std::vector<std::int32_t>{5, 6}));
    tt.SetMonth(7);
    // Month 7 has no journal file, and that counts as success.
    EXPECT_TRUE(tt.DelTranOnOper(2, '0', 'A')) << "no journal for July";
}

TEST(Readings, BuiltInConditions) {
    JournalFolder f;
    // Object 5 with letter 'O' is reached in three ways: through a's debit, b's credit and c's
    // second-level debit. b also carries the extra document reference X/77, and d has only a
    // quantity and object 8.
    tranz a = MakeTran(1, "361/1", "701", 100, "10", 1);
    a.SetDebitLetter('O');
    a.SetDebitObject(5);
    tranz b = MakeTran(5, "301", "361/2", 200, "11", 2);
    b.SetCreditLetter('O');
    b.SetCreditObject(5);
    b.SetExtra(tranz::kDc1, {'X', 77});
    tranz c = MakeTran(9, "20", "301", 300, "10", 3);
    c.SetDebitLetter2('O');
    c.SetDebitObject2(5);
    c.SetQuantity(3);
    tranz d = MakeTran(9, "20", "301", 0, "12", 4);  // carries only a quantity
    d.SetQuantity(2);
    d.SetDebitObject(8);
    ASSERT_TRUE(f.Write({a, b, c, d}));
    // The key packs the letter into the low byte and the object above it: 'O' is 79, so the key is
    // 79 + 5 × 256 = 1359.
    const std::uint32_t key = 'O' | (5u << 8);

    struct Case {
        const char* what;
        std::function<bool(TTran&)> read;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Case> cases = {
        {"ReadForSheet 361", [](TTran& t) { return t.ReadForSheet(Code("361")); }, {1, 2}},
        {"ReadForSheet *", [](TTran& t) { return t.ReadForSheet(Code("*")); }, {1, 2, 3, 4}},
        {"ReadTillDay 301 before 9", [](TTran& t) { return t.ReadTillDay(Code("301"), 9); }, {2}},
        {"ReadForSheetKor 20/301", [](TTran& t) { return t.ReadForSheetKor(Code("20"), Code("301")); }, {3, 4}},
        {"KorDayInterval days 2-9", [](TTran& t) { return t.ReadForSheetKorDayInterval(Code("*"), Code("*"), 2, 9); },
         {2, 3, 4}},
        {"KorDayIntervalAn debit",
         [&](TTran& t) { return t.ReadForSheetKorDayIntervalAn(Code("361"), Code("*"), 1, 31, key); }, {1}},
        {"KorDayIntervalAn credit",
         [&](TTran& t) { return t.ReadForSheetKorDayIntervalAn(Code("*"), Code("361"), 1, 31, key); }, {2}},
        {"ReadForShCode", [](TTran& t) { return t.ReadForShCode(Code("361"), 'O', 5); }, {1, 2}},
        {"ReadForShCodeDoc", [](TTran& t) { return t.ReadForShCodeDoc(Code("361"), 'O', 5, "10"); }, {1}},
        {"ReadForAnCode (both levels)", [](TTran& t) { return t.ReadForAnCode('O', 5); }, {1, 2, 3}},
        {"ReadTranForDoc", [](TTran& t) { return t.ReadTranForDoc({'X', 77}); }, {2}},
        {"ReadTranForDoc of document 0", [](TTran& t) { return t.ReadTranForDoc({'X', 0}); }, {}},
        {"CollectForTovar price 100", [](TTran& t) { return t.CollectForTovar(Code("20"), 0, -1, 0, 100); }, {3}},
        {"CollectForTovar object 8", [](TTran& t) { return t.CollectForTovar(Code("20"), 8, -1, 0, 0); }, {4}},
        {"CollectForTovar excluding op 4", [](TTran& t) { return t.CollectForTovar(Code("20"), 8, -1, 4, 0); }, {}},
        {"CollectTovOborot issues of 301",
         [](TTran& t) { return t.CollectTovOborot(Code("301"), 0, -1, -1, 2, "*", 0); }, {3, 4}},
        {"CollectTovOborot doc 12", [](TTran& t) { return t.CollectTovOborot(Code("301"), 0, -1, -1, 0, "12", 0); },
         {4}},
        {"CollectTovOborotDoc pair 1",
         [](TTran& t) { return t.CollectTovOborotDoc(1, Code("361"), 'X', 77, -1, 2, "*", 0); }, {2}},
        {"OnOper", [](TTran& t) { return t.OnOper(3, '0', 'A'); }, {3}},
    };
    // Each reading uses a fresh TTran, so results from one case do not remain in the next.
    for (const auto& c : cases) {
        TTran tt(f.Env());
        tt.SetFilter([](const tranz&) { return false; });  // the built-in readings have their own condition
        ASSERT_TRUE(c.read(tt)) << c.what;
        EXPECT_EQ(RecNos(tt), c.expected) << c.what;
    }

    TTran filtered(f.Env());
    filtered.SetFilter([](const tranz& t) { return t.Day() == 9; });
    // A filter set by SetFilter limits Read to the records it accepts, here the two of day 9.
    filtered.Read();
    EXPECT_EQ(RecNos(filtered), (std::vector<std::int32_t>{3, 4}));
    // With SetKeep(true) a reading adds to the list instead of replacing it. ReadOne also passes
    // through the filter, so the count stays at 2.
    filtered.SetKeep(true);
    filtered.ReadOne(1);
    EXPECT_EQ(filtered.Count(), 2) << "the filter refuses record 1";

    // Handed over one by one, under the same condition, and not kept.
    TTran each(f.Env());
    each.SetFilter([](const tranz& t) { return t.Day() == 9; });
    std::vector<std::int32_t> visited;
    ASSERT_TRUE(each.ReadEach([&](const TranEntry& e) {
        EXPECT_EQ(e.month, 3);
        visited.push_back(e.recNo);
    }));
    EXPECT_EQ(visited, (std::vector<std::int32_t>{3, 4}));
    // ReadEach hands each accepted entry to the callback with its month filled in, and leaves the
    // list empty.
    EXPECT_EQ(each.Count(), 0);

    TTran noFile(f.Env(7));
    // Reading a month that has no journal file succeeds with no entries.
    EXPECT_TRUE(noFile.Read());
    EXPECT_EQ(noFile.Count(), 0);
}

TEST(Readings, OnOperFromPosFindsTheOperationFromAStalePosition) {
    JournalFolder f;
    std::vector<tranz> batch;
    // Operation n holds records 3n + 1 to 3n + 3, so operation 10 is records 31 to 33.
    for (int i = 0; i < 120; ++i) batch.push_back(MakeTran(1, "301", "70", 1, "1", static_cast<std::uint16_t>(i / 3)));
    ASSERT_TRUE(f.Write(batch));
    TTran tt(f.Env());
    ASSERT_TRUE(tt.OnOperFromPos(10, '0', 'A', 31));
    EXPECT_EQ(RecNos(tt), (std::vector<std::int32_t>{31, 32, 33}));
    // From a starting point past the operation the search goes back: operation 5, records 16 to
    // 18, is found from record 100.
    ASSERT_TRUE(tt.OnOperFromPos(5, '0', 'A', 100)) << "start after the operation";
    EXPECT_EQ(RecNos(tt), (std::vector<std::int32_t>{16, 17, 18}));
    // Operation 39, records 118 to 120, is still found starting from record 2.
    ASSERT_TRUE(tt.OnOperFromPos(39, '0', 'A', 2)) << "more than 50 records away";
    EXPECT_EQ(RecNos(tt), (std::vector<std::int32_t>{118, 119, 120}));
}

TEST(Readings, ProgressForLargeMonthsInTheInterfaceLanguage) {
    JournalFolder f;
    std::vector<tranz> batch(999, MakeTran(1, "301", "70", 1));
    ASSERT_TRUE(f.Write(batch));
    RecordingStatus status;
    JournalEnv env = f.Env();
    env.status = &status;
    TTran tt(env);
    tt.Read();
    // 999 records are read without any progress run. One more record brings a caption in env.lang,
    // five steps and a closing ProgressEnd.
    EXPECT_TRUE(status.captions.empty()) << "999 records read without progress";
    ASSERT_TRUE(f.Write({MakeTran(1, "301", "70", 1)}));
    env.lang = Lang::Russian;
    TTran ru(env);
    ru.Read();
    ASSERT_EQ(status.captions.size(), 1u);
    EXPECT_EQ(status.captions[0], "читаем проводки за март...");
    EXPECT_EQ(status.steps, 5);
    EXPECT_FALSE(status.busy);
}

TEST(TTranList, MonthsEntriesAndTotals) {
    JournalEnv env;
    env.month = 5;
    TTran tt(env);
    EXPECT_EQ(tt.Month(), 5);
    // SetMonth clamps the month to 1..12.
    tt.SetMonth(0);
    EXPECT_EQ(tt.Month(), 1);
    tt.SetMonth(13);
    EXPECT_EQ(tt.Month(), 12);
    TranEntry e{MakeTran(1, "301", "70", 2.5), 0, 0, false};
    // An entry added with month 0 takes the list's month, which is 12 after the clamp, while month
    // 3 is kept as given.
    tt.Add(e);
    e.rec.SetQuantity(4);
    e.month = 3;
    tt.Add(e);
    EXPECT_EQ(tt.GetEntry(0)->month, 12);
    EXPECT_EQ(tt.GetEntry(1)->month, 3);
    // Totals run over the whole list: amounts 2.5 + 2.5 = 5 and quantities 0 + 4 = 4.
    EXPECT_DOUBLE_EQ(tt.TotalSum(), 5);
    EXPECT_DOUBLE_EQ(tt.TotalQuantity(), 4);
    // Index 2 is past the two entries, so PutEntry and Delete refuse it.
    EXPECT_FALSE(tt.PutEntry(2, e));
    EXPECT_FALSE(tt.Delete(2));
    EXPECT_TRUE(tt.Delete(0));
    EXPECT_EQ(tt.Count(), 1);
}

TEST(Operations, LookUpAndTransitSubstitution) {
    JournalFolder f;
    // X -> A -> Y in one operation: 361 <- 999 (transit) <- 701.
    ASSERT_TRUE(f.Write({MakeTran(1, "999", "701", 50, "1", 2), MakeTran(1, "361", "999", 50, "1", 2),
                         MakeTran(1, "301", "70", 5, "1", 3)}));
    {
        Tdbf op;
        op.SetFileName(f.Path("opA03_05.dbf"));
        // Two 92-byte records filled with 'a' and 'b' become operations 1 and 2 of the operation
        // file.
        op.AddField("DATA", 'C', 0, 92);
        ASSERT_TRUE(op.CreateFile());
        for (char c : {'a', 'b'}) {
            std::string rec(92, c);
            ASSERT_TRUE(op.AppendData(rec.data()));
        }
    }
    TTran tt(f.Env());
    ASSERT_TRUE(tt.Read());
    std::array<std::uint8_t, 92> buffer{};
    // GetSROper looks up the operation of the given entry. Entry 0 belongs to operation 2, so the
    // buffer receives the 'b' record.
    ASSERT_TRUE(tt.GetSROper(0, buffer));
    EXPECT_EQ(buffer[0], 'b');
    EXPECT_EQ(buffer[91], 'b');
    EXPECT_FALSE(tt.GetSROper(2, buffer)) << "operation 3 is not in the file";
    // Operation 3 is past the file's two records, so the call fails and clears the buffer; entry 5
    // does not exist at all.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(tt.GetSROper(5, buffer));

    // The transit account 999 in an entry is replaced by the same side of the next entry of the
    // same operation.
    tt.SubstTransInOper(Code("999"));
    EXPECT_EQ(tt.Entries()[0].rec.Debit(), Code("361")) << "999 -> 361 taken from the paired record";
    EXPECT_EQ(tt.Entries()[0].rec.Credit(), Code("701"));
    EXPECT_EQ(tt.Entries()[1].rec.Credit(), Code("999")) << "no paired record follows the last one";
}

} // namespace
} // namespace srw::test
