/*
 * Tests HashPassword and VerifyPassword. The hash is an argon2id encoded string with a salt, so
 * hashing the same password twice gives different strings. VerifyPassword refuses wrong, empty,
 * unencoded and truncated input, and an empty password still gets a hash that verifies.
 */
#include "storage/common/PasswordHash.h"

#include <gtest/gtest.h>

namespace srw {
namespace {

TEST(PasswordHash, VerifiesAndRejects) {
    const std::string hash = HashPassword("сальдо 2005");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
    EXPECT_TRUE(VerifyPassword(hash, "сальдо 2005"));
    EXPECT_FALSE(VerifyPassword(hash, "сальдо 2006"));
    EXPECT_FALSE(VerifyPassword(hash, ""));
    EXPECT_NE(HashPassword("сальдо 2005"), hash);  // salted

    EXPECT_FALSE(VerifyPassword("", ""));
    EXPECT_FALSE(VerifyPassword("plain text", "plain text"));
    // Cutting the last 4 characters must make verification fail rather than match.
    EXPECT_FALSE(VerifyPassword(hash.substr(0, hash.size() - 4), "сальдо 2005"));

    const std::string empty = HashPassword("");
    EXPECT_TRUE(VerifyPassword(empty, ""));
    EXPECT_FALSE(VerifyPassword(empty, " "));
}

} // namespace
} // namespace srw
