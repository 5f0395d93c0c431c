#include "storage/common/PasswordHash.h"

#include <sodium.h>

namespace srw {
namespace {

bool SodiumReady() {
    // sodium_init is itself safe to repeat, but calling it once keeps the
    // answer stable for every thread.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::string HashPassword(std::string_view password) {
    if (!SodiumReady()) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
    if (!SodiumReady() || hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    hash.copy(buf, hash.size());
    return crypto_pwhash_str_verify(buf, password.data(), password.size()) == 0;
}

} // namespace srw
