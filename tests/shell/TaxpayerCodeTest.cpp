#include <gtest/gtest.h>

#include "shell/TaxpayerCode.h"

namespace srw {
namespace {

TEST(TaxpayerCode, BirthDateAndSexFromTheCode) {
    // 28456 days after 31.12.1899 is 28.11.1977.
    TaxpayerCodeInfo a = DecodeTaxpayerCode("2845612375");
    EXPECT_EQ(a.birth, Date(1977, 11, 28));
    EXPECT_EQ(a.sex, "M");  // ninth character '7': odd
    EXPECT_EQ(DecodeTaxpayerCode("2845612345").sex, "Ж");  // '4': even
    EXPECT_EQ(DecodeTaxpayerCode("28456123").sex, "?");  // too short to tell
    EXPECT_TRUE(DecodeTaxpayerCode("abcde12345").birth.isZero());
    EXPECT_EQ(TaxpayerCodeDays(Date(1977, 11, 28)), "28456");
    EXPECT_EQ(TaxpayerCodeDays(Date(1900, 1, 1)), "00001");
}

} // namespace
} // namespace srw
