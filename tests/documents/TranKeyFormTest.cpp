/*
 * Tests TranKeyForm, which shows the fields of a tranz record as text inputs for a record format
 * version 0, 1 or 2. It writes edited inputs back and builds search keys from ticked inputs. Load
 * fills the inputs from a TranEntry. In Edit mode CheckEdit and SaveInto validate and write, and a
 * refused save leaves the entry as it was; View mode never saves. For search, BuildKeys turns the
 * ticked inputs into a key record that Matches compares records against. Fields a version does not
 * show can be neither ticked nor matched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "documents/TranKeyForm.h"
#include "ledger/GoodsPeriod.h"

namespace srw {
namespace {

using F = TranKeyField;

// Sets every field the form shows, so a load and save without edits can be checked byte for byte.
// The credit letter is blank, and the item is a small control value.
TranEntry Sample() {
    TranEntry e;
    tranz& t = e.rec;
    t.SetDay(14);
    t.SetDebit(ParseCode("301"));
    t.SetCredit(ParseCode("70/2"));
    t.SetDebitLetter('O');
    t.SetDebitObject(12);
    t.SetCreditLetter(' ');
    t.SetTask('A');
    t.SetItem(5);
    t.SetNumOp(321);
    t.SetSum(0.1 + 0.2);  // does not survive a trip through text
    t.SetQuantity(2.5);
    t.SetDoc("N\xA0" "12");  // 0xA0 is the DOS "а"
    t.SetWorkshop(3);
    // The second date is stored as a GoodsPeriod serial in the second quantity slot, which the
    // form shows as 05.03.2024.
    t.SetQuantity2(GoodsPeriod::ToSerial(Date(2024, 3, 5)));
    t.SetSum2(100);
    t.SetExtra(tranz::kDd1, {'D', 70000});
    e.month = 3;
    e.recNo = 17;
    return e;
}

TEST(TranKeyForm, LoadShowsEveryFieldAsText) {
    TranKeyForm form(2);
    form.Load(Sample());
    EXPECT_EQ(form.Input(F::Day), "14");
    EXPECT_EQ(form.Input(F::Debit), "301");
    EXPECT_EQ(form.Input(F::Credit), "70/2");
    // Analytic fields have two parts: part 0 is the letter and part 1 is the object number. A
    // blank letter shows as empty text.
    EXPECT_EQ(form.Input(F::DebitAn, 0), "O");
    EXPECT_EQ(form.Input(F::DebitAn, 1), "12");
    EXPECT_EQ(form.Input(F::CreditAn, 0), "");
    EXPECT_EQ(form.Input(F::Task), "A");    // code 65
    EXPECT_EQ(form.Input(F::Item), "$5");   // a control code
    EXPECT_EQ(form.Input(F::Quantity), "2.5");
    EXPECT_EQ(form.Input(F::Doc), "Nа12");
    EXPECT_EQ(form.Input(F::Date2), "05.03.2024");
    EXPECT_EQ(form.Input(F::Dd1, 1), "70000");
    EXPECT_EQ(form.recNo(), 17);

    // Version 0: no workshop and no second column at all.
    TranKeyForm v0(0);
    v0.Load(Sample());
    EXPECT_FALSE(v0.Shown(F::Workshop));
    EXPECT_FALSE(v0.Shown(F::Sum2));
    EXPECT_EQ(v0.Input(F::Workshop), "");
}

// Saving unedited inputs must give a record equal to Sample() in each version. That includes the
// sum 0.1 + 0.2, which its text form would not reproduce exactly.
TEST(TranKeyForm, SavingUntouchedInputsKeepsEveryByte) {
    for (int version : {0, 1, 2}) {
        TranKeyForm form(version);
        TranEntry e = Sample();
        form.SetMode(TranKeyForm::Mode::Edit);
        form.Load(e);
        ASSERT_TRUE(form.SaveInto(e, Lang::Ukrainian));
        EXPECT_EQ(e, Sample()) << "version " << version;
    }
    // A second amount that can not be shown is shown as "???" and kept.
    TranEntry odd = Sample();
    odd.rec.SetSum2(std::nan(""));
    const TranEntry before = odd;
    TranKeyForm form(2);
    form.SetMode(TranKeyForm::Mode::Edit);
    form.Load(odd);
    EXPECT_EQ(form.Input(F::Sum2), "???");
    form.SetInput(F::Day, 0, "15");
    ASSERT_TRUE(form.SaveInto(odd, Lang::Ukrainian));
    EXPECT_EQ(odd.rec.Day(), 15);
    EXPECT_EQ(std::memcmp(odd.rec.data() + tranz::kSum2, before.rec.data() + tranz::kSum2, 8), 0);
}

TEST(TranKeyForm, EditWritesChangedFields) {
    TranKeyForm form(2);
    TranEntry e = Sample();
    form.SetMode(TranKeyForm::Mode::Edit);
    form.Load(e);
    // A grouped amount with a decimal comma reads as 1250.75.
    form.SetInput(F::Sum, 0, "1 250,75");
    form.SetInput(F::Debit, 0, "631/1");
    // "$7" writes task code 7, the same notation the form uses when it shows control codes.
    form.SetInput(F::Task, 0, "$7");
    form.SetInput(F::Item, 0, "Б");
    form.SetInput(F::DebitAn, 0, "");  // analytic removed: blank letter, object kept
    // The longer document text is kept only up to the field's width of six bytes.
    form.SetInput(F::Doc, 0, "рахунок-фактура");
    // The text "1.5" in the second date input ends up as 1.5 in the second quantity.
    form.SetInput(F::Date2, 0, "1.5");
    form.SetInput(F::Workshop, 0, "9");
    ASSERT_TRUE(form.SaveInto(e, Lang::Ukrainian));
    EXPECT_DOUBLE_EQ(e.rec.Sum(), 1250.75);
    EXPECT_EQ(FormatCode(e.rec.Debit()), "631/1");
    EXPECT_EQ(e.rec.Task(), 7);
    EXPECT_EQ(e.rec.Item(), 0x81);  // Б in the DOS page
    EXPECT_EQ(e.rec.DebitLetter(), ' ');
    EXPECT_EQ(e.rec.Doc(), std::string_view("\xE0\xA0\xE5\xE3\xAD\xAE", 6));  // "рахуно"
    EXPECT_DOUBLE_EQ(e.rec.Quantity2(), 1.5);
    EXPECT_EQ(e.rec.Workshop(), 9);
    EXPECT_EQ(e.rec.NumOp(), 321);  // untouched
}

// Each case is one bad input, such as day 45 or 0, debit 3011, workshop 256 or Dd1 4294967296.
// CheckEdit must point at that field. SaveInto must fail with the field's Russian caption in its
// message and leave the entry equal to Sample().
TEST(TranKeyForm, EditRefusesInputThatWouldCorruptTheRecord) {
    struct Case {
        F field;
        int part;
        const char* text;
    } cases[] = {
        {F::Day, 0, "45"},       {F::Day, 0, "0"},           {F::Sum, 0, "12,3,4x"},
        {F::Debit, 0, "3011"},   {F::Credit, 0, "30/1/2"},   {F::DebitAn, 1, "70000"},
        {F::CreditAn, 1, "x1"},  {F::Task, 0, "$300"},       {F::NumOp, 0, "-1"},
        {F::Workshop, 0, "256"}, {F::Dd1, 1, "4294967296"},  {F::Date2, 0, "31.02.2024"},
    };
    for (const auto& c : cases) {
        TranKeyForm form(2);
        TranEntry e = Sample();
        form.SetMode(TranKeyForm::Mode::Edit);
        form.Load(e);
        form.SetInput(c.field, c.part, c.text);
        const auto problem = form.CheckEdit(Lang::Russian);
        ASSERT_TRUE(problem) << c.text;
        EXPECT_EQ(problem->field, c.field);
        const Result r = form.SaveInto(e, Lang::Russian);
        EXPECT_FALSE(r) << c.text;
        EXPECT_NE(r.message().find(TranKeyInfo(c.field).captionRu), std::string::npos);
        EXPECT_EQ(e, Sample()) << c.text;
    }
}

// In View mode SaveInto fails, and the entry keeps day 14 even though the input was changed.
TEST(TranKeyForm, ViewModeNeverSaves) {
    TranKeyForm form(1);
    TranEntry e = Sample();
    form.SetMode(TranKeyForm::Mode::View);
    form.Load(e);
    form.SetInput(F::Day, 0, "2");
    EXPECT_FALSE(form.SaveInto(e, Lang::Ukrainian));
    EXPECT_EQ(e.rec.Day(), 14);
}

TEST(TranKeyForm, SearchKeysAndMatching) {
    TranKeyForm form(2);
    form.SetTicked(F::Task, true);
    form.SetInput(F::Task, 0, "$5");
    form.SetTicked(F::Quantity, true);
    form.SetInput(F::Quantity, 0, "2.5");  // a fractional quantity is a key too
    form.SetTicked(F::Debit, true);
    form.SetInput(F::Debit, 0, "301");
    form.SetTicked(F::CreditAn, true);  // empty letter: no credit analytic
    // BuildKeys returns a problem only when a ticked input fails to read, so an empty result means
    // every key was built.
    ASSERT_FALSE(form.BuildKeys(Lang::Ukrainian));
    EXPECT_EQ(form.keys().Task(), 5);
    EXPECT_DOUBLE_EQ(form.keys().Quantity(), 2.5);

    tranz t = Sample().rec;
    t.SetTask(5);
    EXPECT_TRUE(form.Matches(t));
    // Quantity matches within 0.01: 2.509 is 0.009 away and passes, while 2.52 is 0.02 away and
    // fails.
    t.SetQuantity(2.509);  // within 0.01
    EXPECT_TRUE(form.Matches(t));
    t.SetQuantity(2.52);
    EXPECT_FALSE(form.Matches(t));
    t.SetQuantity(2.5);
    t.SetDebit(ParseCode("301/4"));  // blank key sub-account takes every sub-account
    EXPECT_TRUE(form.Matches(t));
    t.SetCreditLetter('O');
    // A ticked credit analytic with an empty letter demands a blank letter, so 'O' fails the
    // match.
    EXPECT_FALSE(form.Matches(t));
    t.SetCreditLetter(' ');

    // "*" matches every account.
    form.SetInput(F::Debit, 0, "*");
    // With "*" as the debit key, account 99 matches as well.
    ASSERT_FALSE(form.BuildKeys(Lang::Ukrainian));
    t.SetDebit(ParseCode("99"));
    EXPECT_TRUE(form.Matches(t));
}

TEST(TranKeyForm, SearchRefusesTickedKeyThatDoesNotRead) {
    TranKeyForm form(2);
    form.SetTicked(F::Sum, true);
    form.SetInput(F::Sum, 0, "сто");
    const auto problem = form.BuildKeys(Lang::Ukrainian);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, F::Sum);
    // Unticked, the same text is no key and no error.
    form.SetTicked(F::Sum, false);
    EXPECT_FALSE(form.BuildKeys(Lang::Ukrainian));
    // With nothing ticked, the key record equals a default tranz.
    EXPECT_EQ(form.keys(), tranz{});
}

TEST(TranKeyForm, VersionTwoFieldsTakePartOnlyWithVersionTwo) {
    TranKeyForm v1(1);
    v1.SetTicked(F::Sum2, true);  // not shown: cannot be ticked
    v1.SetInput(F::Sum2, 0, "5");
    // Version 1 does not show Sum2, so ticking it is ignored, and Sample still matches despite the
    // typed 5.
    EXPECT_FALSE(v1.Ticked(F::Sum2));
    ASSERT_FALSE(v1.BuildKeys(Lang::Ukrainian));
    EXPECT_TRUE(v1.Matches(Sample().rec));

    TranKeyForm v2(2);
    v2.SetTicked(F::Sum2, true);
    v2.SetInput(F::Sum2, 0, "5");
    ASSERT_FALSE(v2.BuildKeys(Lang::Ukrainian));
    // Sample's second amount is 100, so a key of 5 fails, while 100 together with the second date
    // 05.03.2024 passes.
    EXPECT_FALSE(v2.Matches(Sample().rec));
    v2.SetInput(F::Sum2, 0, "100");
    v2.SetTicked(F::Date2, true);
    v2.SetInput(F::Date2, 0, "05.03.2024");
    ASSERT_FALSE(v2.BuildKeys(Lang::Ukrainian));
    EXPECT_TRUE(v2.Matches(Sample().rec));
}

} // namespace
} // namespace srw
