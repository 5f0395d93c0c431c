#pragma once
// Password hashes for the users table: Argon2id through libsodium's
// crypto_pwhash_str with the interactive limits; the hash text carries its
// own salt and parameters.

#include <string>
#include <string_view>

namespace srw {

// The hash text (ASCII, at most 127 characters); empty on failure.
std::string HashPassword(std::string_view password);
// True when `password` matches `hash`; false for an empty or malformed hash.
bool VerifyPassword(std::string_view hash, std::string_view password);

} // namespace srw
