// Currency rates in templates: "@RATE" and bare currency names.

#include <gtest/gtest.h>

#include "ledger/ObjectPicker.h"
#include "ledger/test_directory_fixture.h"
#include "templates/RepLedger.h"
#include "test_func_env.h"

namespace srw {
namespace {

class Picker final : public ObjectPicker {
public:
    std::optional<int> PickObject(const DirectoryEntry&, int) override {
        ++calls;
        return answer;
    }
    std::optional<int> answer;
    int calls = 0;
};

class FuncRates : public ::testing::Test {
protected:
    void SetUp() override {
        r.dir.write("FORM/valdef.txt", "R Code,40,-,KOD,C\r\nR Rate,60,>,KURS,N\r\nR Date,80,-,DAT,D\r\nQ 1,3\r\n");
        test::MakeTable(r.dir.file("val.dbf"), {{"KOD", 'C', 3}, {"KURS", 'N', 10, 4}, {"DAT", 'D', 8}},
                        {{"USD", "    5.3315", "20030501"}, {"EUR", "    6.1000", "20040101"},
                         {"USD", "    5.3300", "20040301"}},
                        {});
        test::MakeTable(r.dir.file("org.dbf"), {{"NAME", 'C', 10}}, {{"x"}});
        // The organisations come first: the rates directory is the first of its type, not the first.
        r.Write({DirectoryEntry::Make("O", "Організації", DirectoryType::Organisations, "org", "", {1}),
                 DirectoryEntry::Make("V", "Курси", DirectoryType::CurrencyRates, "val", "", {1})});
        ASSERT_TRUE(r.ans->LoadRegistry());
        r.ans->SetPicker(&picker);
        RepLedgerParts parts;
        parts.ans = r.ans.get();
        ledger = std::make_unique<RepLedger>(parts);
        names = std::make_unique<RepResolver>(env, ledger.get());
        env.Use(names.get());
        env.year = 2004;
        env.month = 3;
        env.day = 15;
    }

    test::Registry r;
    Picker picker;
    functest::FakeEnv env;
    std::unique_ptr<RepLedger> ledger;
    std::unique_ptr<RepResolver> names;
};

TEST_F(FuncRates, RateOfADirectoryOnTheInterpretersDay) {
    EXPECT_DOUBLE_EQ(env.EvalNumber("@RATE(V,USD)"), 5.33);
    EXPECT_DOUBLE_EQ(env.EvalNumber("@RATE(V,eur)"), 6.1);
    env.month = 2;
    EXPECT_DOUBLE_EQ(env.EvalNumber("@RATE(V,USD)"), 5.3315);
    EXPECT_EQ(picker.calls, 0);
    picker.answer = 3;
    EXPECT_DOUBLE_EQ(env.EvalNumber("@RATE(V,USD,+)"), 5.33);   // "+": the picker is opened
    EXPECT_EQ(picker.calls, 1);
}

TEST_F(FuncRates, BareCurrencyNamesAskTheFirstRatesDirectory) {
    picker.answer = 2;   // the user confirms the EUR row
    EXPECT_DOUBLE_EQ(env.EvalNumber("EUR"), 6.1);
    EXPECT_EQ(picker.calls, 1);
    EXPECT_EQ(env.EvalNumber("SD+AH"), 0);   // no currencies, no picker
    EXPECT_EQ(picker.calls, 1);
    env.restricted = true;                   // file text: no questions
    EXPECT_DOUBLE_EQ(env.EvalNumber("USD"), 5.33);
    EXPECT_EQ(picker.calls, 1);
    env.onValue = [](std::string_view, std::string_view) { return 42.0; };
    EXPECT_EQ(env.EvalNumber("USD"), 42);    // an owner answers its names first
}

// Where no picker can be opened (srwcli, a window without one) the row
// found is read instead of giving 0.
TEST_F(FuncRates, WithoutAPickerTheRowFoundIsRead) {
    r.ans->SetPicker(nullptr);
    EXPECT_DOUBLE_EQ(env.EvalNumber("USD"), 5.33);
    EXPECT_DOUBLE_EQ(env.EvalNumber("@RATE(V,EUR,+)"), 6.1);
    EXPECT_EQ(env.EvalNumber("GBP"), 0);   // no row of that currency
}

}  // namespace
}  // namespace srw
