/*
 * Checks that ParseCommandLine reads the year, month, recalculation and quit switches. These may
 * be written with a slash or a dash in either case, with the value attached or as the next word.
 * Each bad word records one fault and leaves earlier values in place. The fault text must name the
 * offending words in both languages. WorkingPeriod must reject out-of-range values and keep the
 * day inside the month when the month or year changes.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"
#include "shell/WorkingPeriod.h"

namespace srw {
namespace {

// One argument list, the fields ParseCommandLine should produce from it, and how many faults it
// should record.
struct Case {
    std::vector<std::string> args;
    std::optional<int> year, month;
    bool recalc;
    std::optional<int> recalcFrom;
    bool quit;
    size_t faults;
};

TEST(CommandLine, ParsesTheDocumentedFormsAndRejectsBadValues) {
    const Case cases[] = {
        {{"/Y2004", "/M12", "/R1", "/Q"}, 2004, 12, true, 1, true, 0},
        {{"-Y2024"}, 2024, {}, false, {}, false, 0},
        {{"-Y", "2024", "-m", "3"}, 2024, 3, false, {}, false, 0},
        {{"/y2030", "/q"}, 2030, {}, false, {}, true, 0},
        {{"/R", "/Q"}, {}, {}, true, {}, true, 0},            // working month only
        {{"/R 5"}, {}, {}, true, 5, false, 0},
        {{"/Mx"}, {}, {}, false, {}, false, 1},              // not a number: fault, month kept
        {{"/M13"}, {}, {}, false, {}, false, 1},
        {{"/M0"}, {}, {}, false, {}, false, 1},
        {{"/Y99"}, {}, {}, false, {}, false, 1},             // two-digit years are not guessed
        {{"/Y2100"}, {}, {}, false, {}, false, 1},
        {{"/Rx", "/Q"}, {}, {}, true, {}, true, 1},
        {{"/Z"}, {}, {}, false, {}, false, 1},
        {{"stray"}, {}, {}, false, {}, false, 1},
        {{"/Qx"}, {}, {}, false, {}, false, 1},
        {{"/M4", "", "/Q"}, {}, 4, false, {}, false, 0},     // an empty word ends the list
        {{"/M4", "/M5"}, {}, 5, false, {}, false, 0},        // the last one wins
        {{}, {}, {}, false, {}, false, 0},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.year, c.year);
        EXPECT_EQ(cl.month, c.month);
        EXPECT_EQ(cl.recalc, c.recalc);
        EXPECT_EQ(cl.recalcFrom, c.recalcFrom);
        EXPECT_EQ(cl.quit, c.quit);
        EXPECT_EQ(cl.faults.size(), c.faults);
    }
}

TEST(CommandLine, FaultTextNamesTheWordInBothLanguages) {
    // A value given as a separate word is joined to its switch in the fault text, as -Y abc.
    CommandLine cl = ParseCommandLine({"/M13", "-Y", "abc"});
    ASSERT_EQ(cl.faults.size(), 2u);
    const std::string uk = cl.FaultText(Lang::Ukrainian);
    const std::string ru = cl.FaultText(Lang::Russian);
    EXPECT_NE(uk.find("/M13"), std::string::npos);
    EXPECT_NE(uk.find("-Y abc"), std::string::npos);
    EXPECT_NE(uk.find("місяць"), std::string::npos);
    EXPECT_NE(ru.find("месяц"), std::string::npos);
}

TEST(WorkingPeriod, RejectsOutOfRangeAndKeepsTheDayInsideTheMonth) {
    WorkingPeriod p(2024, 1, 31);
    EXPECT_FALSE(p.setMonth(13));
    EXPECT_FALSE(p.setYear(1899));
    // Failed setters leave the period as it was.
    EXPECT_EQ(p, WorkingPeriod(2024, 1, 31));
    ASSERT_TRUE(p.setMonth(2));
    // Moving day 31 into February clamps it to the month's last day, 29 in a leap year; 2023 then
    // gives 28, and 29 is refused.
    EXPECT_EQ(p.day(), 29);  // leap year
    ASSERT_TRUE(p.setYear(2023));
    EXPECT_EQ(p.day(), 28);
    EXPECT_FALSE(p.setDay(29));
    // Gregorian rules: 2000 divides by 400 and is leap, while 1900 is a century year not divisible
    // by 400 and is not.
    EXPECT_EQ(WorkingPeriod::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(WorkingPeriod::DaysInMonth(1900, 2), 28);
}

} // namespace
} // namespace srw
