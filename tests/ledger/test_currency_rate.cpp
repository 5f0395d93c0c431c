#include <gtest/gtest.h>

#include "ledger/CurrencyRate.h"
#include "ledger/ObjectPicker.h"
#include "ledger/test_directory_fixture.h"

namespace srw {
namespace {

class FakePicker final : public ObjectPicker {
public:
    std::optional<int> PickObject(const DirectoryEntry& entry, int proposed) override {
        code = entry.Code();
        this->proposed = proposed;
        ++calls;
        return answer;
    }
    std::optional<int> answer;
    char code = 0;
    int proposed = -1;
    int calls = 0;
};

// A rates directory whose rows are deliberately not in date order.
class CurrencyRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        r.dir.write("FORM/valdef.txt", "R Code,40,-,KOD,C\r\nR Rate,60,>,KURS,N\r\nR Date,80,-,DAT,D\r\nQ 1,3\r\n");
        test::MakeTable(r.dir.file("val.dbf"), {{"KOD", 'C', 3}, {"KURS", 'N', 10, 4}, {"DAT", 'D', 8}},
                        {{"USD", "    5.3315", "20030501"},
                         {"EUR", "    6.1000", "20040101"},
                         {"USD", "    5.3300", "20040301"},
                         {"USD", "    5.3250", "20040110"},
                         {"USD", "    9.9999", "20040316"}},
                        {5});
        test::MakeTable(r.dir.file("org.dbf"), {{"NAME", 'C', 10}}, {{"x"}});
        r.Write({DirectoryEntry::Make("V", "Курси", DirectoryType::CurrencyRates, "val", "", {1}),
                 DirectoryEntry::Make("O", "Організації", DirectoryType::Organisations, "org", "", {1})});
        ASSERT_TRUE(r.ans->LoadRegistry());
        r.ans->SetPicker(&picker);
    }
    double Rate(const char* currency, int day, int month, bool& ask) {
        return CurrencyRate(*r.ans, 'V', currency, day, month, ask);
    }
    test::Registry r;
    FakePicker picker;
};

TEST_F(CurrencyRateTest, RateOfTheLatestRowNotAfterTheDay) {
    const struct {
        const char* currency;
        int day, month;
        double rate;
    } cases[] = {
        {"USD", 15, 3, 5.33},    // the deleted row of 16.03 does not count
        {"USD", 16, 3, 5.33},
        {"USD", 9, 1, 5.3315},   // a rate of the year before still holds
        {"USD", 10, 1, 5.325},   // from its own day on
        {"USD", 31, 2, 5.325},   // 31 February is the last day of February
        {"EUR", 1, 1, 6.1},
        {"eur", 2, 5, 6.1},
    };
    for (const auto& c : cases) {
        bool ask = false;
        EXPECT_DOUBLE_EQ(Rate(c.currency, c.day, c.month, ask), c.rate) << c.currency << " " << c.day << "." << c.month;
        EXPECT_FALSE(ask);
    }
    EXPECT_EQ(picker.calls, 0);
}

TEST_F(CurrencyRateTest, CacheKeyHoldsTheYearAndIsClearedByWrites) {
    bool ask = false;
    EXPECT_DOUBLE_EQ(Rate("USD", 10, 5, ask), 5.33);
    r.ans->SetPeriod(2003, 5);
    EXPECT_DOUBLE_EQ(Rate("USD", 10, 5, ask), 5.3315);  // 10.05.2003, not the cached 10.05.2004
    r.ans->SetPeriod(2004, 5);
    EXPECT_DOUBLE_EQ(Rate("USD", 10, 5, ask), 5.33);
    ASSERT_TRUE(r.ans->SetObjectField('V', 3, "KURS", "5.5"));
    EXPECT_DOUBLE_EQ(Rate("USD", 10, 5, ask), 5.5);
}

TEST_F(CurrencyRateTest, AskingOpensThePicker) {
    bool ask = false;
    EXPECT_DOUBLE_EQ(Rate("GBP", 1, 1, ask), 0.0);  // no rate: the picker opens on the first row, user cancels
    EXPECT_TRUE(ask);
    EXPECT_EQ(picker.proposed, 2);  // sorted by code and date, EUR comes first
    EXPECT_EQ(picker.code, 'V');

    picker.answer = 4;
    ask = false;
    EXPECT_DOUBLE_EQ(Rate("USD", 1, 1, ask), 5.3315);  // a rate is found: no question
    EXPECT_FALSE(ask);
    ask = true;
    EXPECT_DOUBLE_EQ(Rate("USD", 15, 3, ask), 5.325);  // asked: the picker proposes row 3, the user takes 4
    EXPECT_EQ(picker.proposed, 3);

    r.ans->SetPicker(nullptr);
    ask = true;
    EXPECT_DOUBLE_EQ(Rate("USD", 15, 3, ask), 0.0);  // no one to ask
}

TEST_F(CurrencyRateTest, OtherDirectoryTypesAreRefused) {
    bool ask = false;
    EXPECT_DOUBLE_EQ(CurrencyRate(*r.ans, 'O', "USD", 1, 1, ask), 0.0);
    EXPECT_EQ(r.prompt.last(), "O:Організації не є довідником курсів валют");
    EXPECT_DOUBLE_EQ(CurrencyRate(*r.ans, 'Q', "USD", 1, 1, ask), 0.0);
    EXPECT_EQ(r.prompt.messages(), 2);
}

} // namespace
} // namespace srw
