#pragma once
// The logic game of the help menu: guess a number of four different digits;
// each guess is answered with the bulls (right digit in the right place) and
// the cows (right digit in another place).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace srw {

class BullsAndCows {
public:
    struct Score {
        int bulls = 0;
        int cows = 0;
    };

    // A new secret drawn from `seed`.
    explicit BullsAndCows(std::uint64_t seed);
    // A given secret (for tests); must be four different digits.
    static std::optional<BullsAndCows> WithSecret(std::string_view secret);

    // Four different digits?
    static bool ValidGuess(std::string_view guess);
    // nullopt for a guess that is not four different digits (it does not count).
    std::optional<Score> Guess(std::string_view guess);

    int attempts() const { return attempts_; }
    bool solved() const { return solved_; }
    const std::string& secret() const { return secret_; }

private:
    BullsAndCows() = default;
    std::string secret_;
    int attempts_ = 0;
    bool solved_ = false;
};

} // namespace srw
