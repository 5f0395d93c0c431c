/*
 * Checks how guesses are scored against a four-digit secret of distinct digits. It also checks
 * that malformed guesses and secrets are rejected, that only valid guesses count as attempts, and
 * that drawn secrets are valid guesses.
 */
#include <gtest/gtest.h>

#include "shell/BullsAndCows.h"

namespace srw {
namespace {

TEST(BullsAndCows, ScoresGuessesAndRejectsInvalidOnes) {
    auto game = BullsAndCows::WithSecret("1234");
    ASSERT_TRUE(game);
    const struct {
        const char* guess;
        int bulls, cows;
    } cases[] = {{"5678", 0, 0}, {"4321", 0, 4}, {"1243", 2, 2}, {"1235", 3, 0}};
    for (const auto& c : cases) {
        auto s = game->Guess(c.guess);
        ASSERT_TRUE(s) << c.guess;
        EXPECT_EQ(s->bulls, c.bulls) << c.guess;
        EXPECT_EQ(s->cows, c.cows) << c.guess;
    }
    for (const char* bad : {"1123", "123", "12a4", "12345"}) EXPECT_FALSE(game->Guess(bad)) << bad;
    EXPECT_EQ(game->attempts(), 4);  // invalid guesses do not count
    EXPECT_FALSE(game->solved());
    EXPECT_EQ(game->Guess("1234")->bulls, 4);
    EXPECT_TRUE(game->solved());
    EXPECT_FALSE(BullsAndCows::WithSecret("1123"));
    // A drawn secret is always a valid guess.
    for (std::uint64_t seed = 0; seed < 50; ++seed) EXPECT_TRUE(BullsAndCows::ValidGuess(BullsAndCows(seed).secret()));
}

} // namespace
} // namespace srw
