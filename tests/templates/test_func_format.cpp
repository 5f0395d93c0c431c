// Rounding to a step and the writing of numeric cells.

#include <gtest/gtest.h>

#include <cmath>

#include "ledger/Options.h"
#include "templates/RepFormat.h"
#include "templates/RoundToStep.h"

namespace srw {
namespace {

struct RoundCase {
    double v, step, expected;
};

TEST(FuncRoundToStep, HalvesGoAwayFromZeroDespiteBinaryNoise) {
    const RoundCase cases[] = {
        {1234.565, 0.01, 1234.57},    // 123456.49999999999 in binary: still a half
        {-1234.565, 0.01, -1234.57},
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {0.125, 0.01, 0.13},
        {1.005, 0.01, 1.01},          // 100.49999999999999
        {2.4999, 1, 2},
        {-2.4999, 1, -2},
        {2.675, 0.01, 2.68},
        {7.5, 5, 10},                 // a step that is not a power of ten
        {7.4, 5, 5},
        {0.0049, 0.01, 0},
        {1e15 + 0.5, 1, 1e15 + 1},
        {123.456, 0.5, 123.5},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " step " + std::to_string(c.step));
        EXPECT_NEAR(RoundToStep(c.v, c.step), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(FuncRoundToStep, BadStepOrValueLeavesTheValue) {
    EXPECT_EQ(RoundToStep(1.234, 0), 1.234);
    EXPECT_EQ(RoundToStep(1.234, -0.01), 1.234);
    EXPECT_EQ(RoundToStep(1.234, NAN), 1.234);
    EXPECT_TRUE(std::isinf(RoundToStep(INFINITY, 0.01)));
    EXPECT_TRUE(std::isnan(RoundToStep(NAN, 0.01)));
    EXPECT_DOUBLE_EQ(StepOfDigits(3), 0.001);
    EXPECT_DOUBLE_EQ(StepOfDigits(-4), 1);
}

struct CellCase {
    double v;
    int decimals;
    char point;
    bool grouped;
    char thousands;
    const char* expected;
};

TEST(FuncCellNumber, DecimalsGroupingAndSign) {
    const CellCase cases[] = {
        {1234.57, 2, ',', true, ' ', "1 234,57"},
        {-1234.57, 2, ',', true, ' ', "-1 234,57"},
        {1234.57, 2, ',', false, ' ', "1234,57"},
        {0.667, 3, ',', true, ' ', "0,667"},
        {3, 0, ',', true, ' ', "3"},
        {1234567.5, 1, '.', true, ',', "1,234,567.5"},
        {1234567.5, 1, '.', true, '.', "1234567.5"},      // separator equal to the point: ungrouped
        {-0.0, 2, ',', true, ' ', "0,00"},                 // no "-0,00"
        {-0.001, 2, ',', true, ' ', "0,00"},
        {999.995, 2, ',', true, ' ', "1 000,00"},          // carry into a new group
        {1e15 / 3, 2, '.', false, ' ', "333333333333333.30"},  // 16 significant digits
        {12345678901234567.0, 0, '.', true, ' ', "12 345 678 901 234 570"},
        {NAN, 2, ',', true, ' ', "?"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CellNumberText(c.v, c.decimals, c.point, c.grouped, c.thousands), c.expected);
    }
}

// The cells of the edge cases: =1234.565 with 2 decimals and step 0.01,
// "%PREC(0)" then =2.5, "%ROUND(1)" then =+-2.5.
TEST(FuncCellNumber, CellsOfTheRunFormat) {
    RepFormat fmt;
    fmt.decimalPoint = ',';
    fmt.thousandsSeparator = ' ';
    EXPECT_EQ(CellNumberText(RoundToStep(1234.565, fmt.roundStep), fmt), "1 234,57");
    EXPECT_EQ(CellNumberText(RoundToStep(-1234.565, fmt.roundStep), fmt), "-1 234,57");
    fmt.decimals = 0;
    EXPECT_EQ(CellNumberText(RoundToStep(2.5, fmt.roundStep), fmt), "3");
    fmt.roundStep = 1;
    EXPECT_EQ(CellNumberText(RoundToStep(-2.5, fmt.roundStep), fmt), "-3");
    fmt.thousands = false;
    EXPECT_EQ(CellNumberText(1234567, fmt), "1234567");
}

// A template's "%ROUND" lives in its run: the settings' step is only the
// start, and a changed run format never reaches the settings.
TEST(FuncCellNumber, RunStepStartsFromTheSettingsAndStaysInTheRun) {
    Options options;
    ASSERT_TRUE(options.Set("cfgOkruglSum", "0.05"));
    RepFormat first = MakeRepFormat(options);
    EXPECT_DOUBLE_EQ(first.roundStep, 0.05);
    EXPECT_EQ(first.decimals, 2);
    first.roundStep = 1;
    EXPECT_DOUBLE_EQ(options.SumStep(), 0.05);
    EXPECT_DOUBLE_EQ(MakeRepFormat(options).roundStep, 0.05);
    ASSERT_TRUE(options.Set("cfgOkruglSum", "0"));
    EXPECT_DOUBLE_EQ(MakeRepFormat(options).roundStep, 0.01);   // a zero step would round nothing
}

}  // namespace
}  // namespace srw
