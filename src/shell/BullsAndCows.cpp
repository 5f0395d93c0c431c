/*
 * Plays the four-digit guessing game: the constructor draws a secret by a seeded shuffle, Guess
 * scores each valid guess and counts it, and solved turns true on four bulls.
 */
#include "shell/BullsAndCows.h"

#include <algorithm>
#include <random>

namespace srw {

// Taking the first four of the ten shuffled digits always gives four different digits.
BullsAndCows::BullsAndCows(std::uint64_t seed) {
    std::string digits = "0123456789";
    std::mt19937_64 rng(seed);
    std::shuffle(digits.begin(), digits.end(), rng);
    secret_ = digits.substr(0, 4);
}

std::optional<BullsAndCows> BullsAndCows::WithSecret(std::string_view secret) {
    if (!ValidGuess(secret)) return std::nullopt;
    BullsAndCows game;
    game.secret_ = secret;
    return game;
}

bool BullsAndCows::ValidGuess(std::string_view guess) {
    if (guess.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (guess[i] < '0' || guess[i] > '9') return false;
        for (size_t j = 0; j < i; ++j)
            if (guess[i] == guess[j]) return false;
    }
    return true;
}

// Example: secret 1234, guess 1325 gives one bull (the 1) and two cows (3 and 2); an invalid guess
// leaves attempts unchanged.
std::optional<BullsAndCows::Score> BullsAndCows::Guess(std::string_view guess) {
    if (!ValidGuess(guess)) return std::nullopt;
    Score s;
    for (size_t i = 0; i < 4; ++i) {
        if (guess[i] == secret_[i]) ++s.bulls;
        else if (secret_.find(guess[i]) != std::string::npos) ++s.cows;
    }
    ++attempts_;
    if (s.bulls == 4) solved_ = true;
    return s;
}

} // namespace srw
