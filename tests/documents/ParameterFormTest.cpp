/*
 * Tests ParameterForm, which holds report questions (name, text, default, type) and turns typed
 * answers into normalised name=value lines. A default is cut at "|" and shown in the form its type
 * asks for. Answers checks each typed value against its type. On a bad number or date it returns
 * nothing, with the index of the question and a message naming it.
 */
#include <gtest/gtest.h>

#include "documents/ParameterForm.h"

namespace srw {
namespace {

ParameterForm Form() {
    ParameterForm f;
    f.AddQuestion({"SUMA", "Сума", "1 234,5|ignored", "N2"});
    f.AddQuestion({"DT", "Дата", "5.3.24", "D"});
    f.AddQuestion({"NAME", "Назва", "ТОВ Ромашка|x", "C"});
    f.AddQuestion({"D2", "Інша дата", "не дата", "D"});
    return f;
}

TEST(ParameterForm, InitialTextsFollowTheType) {
    const ParameterForm f = Form();
    EXPECT_EQ(f.InitialText(0), "1234.5");
    EXPECT_EQ(f.InitialText(1), "05.03.2024");
    EXPECT_EQ(f.InitialText(2), "ТОВ Ромашка");
    EXPECT_EQ(f.InitialText(3), "");  // a default that is no date is ignored
    EXPECT_EQ(ParameterForm::Decimals("N2"), 2);
    EXPECT_EQ(ParameterForm::Decimals("N"), -1);
    EXPECT_EQ(ParameterForm::KindOf("X"), ParameterForm::Kind::Text);
}

TEST(ParameterForm, AnswersInQuestionOrderAsNameValueLines) {
    const ParameterForm f = Form();
    // With N2, 1 000,456 is rounded to two decimals and becomes 1000.46. A date written 1-2-2025
    // comes back as 01.02.2025, and an empty date is accepted as empty.
    const auto answers = f.Answers({"1 000,456", "1-2-2025", "Назва = з рівністю", ""}, Lang::Ukrainian);
    ASSERT_TRUE(answers);
    ASSERT_EQ(answers->size(), 4u);
    EXPECT_EQ((*answers)[0], (std::pair<std::string, std::string>{"SUMA", "1000.46"}));
    EXPECT_EQ((*answers)[1].second, "01.02.2025");
    // A value holding " = " is written unchanged after the name and its "=". Every line, the last
    // included, ends in CRLF.
    EXPECT_EQ(ParameterForm::AnswerLines(*answers),
              "SUMA=1000.46\r\nDT=01.02.2025\r\nNAME=Назва = з рівністю\r\nD2=\r\n");
}

TEST(ParameterForm, BadNumberOrDateIsRefusedWithTheQuestionNamed) {
    const ParameterForm f = Form();
    struct Case {
        std::vector<std::string> typed;
        std::size_t bad;
    } cases[] = {{{"12abc", "", "", ""}, 0}, {{"1", "31.02.2024", "", ""}, 1}, {{"1", "", "", "2024"}, 3}};
    for (const auto& c : cases) {
        std::size_t bad = 99;
        std::string message;
        EXPECT_FALSE(f.Answers(c.typed, Lang::Russian, &bad, &message));
        EXPECT_EQ(bad, c.bad);
        EXPECT_NE(message.find(f.questions()[c.bad].text), std::string::npos) << message;
    }
}

} // namespace
} // namespace srw
