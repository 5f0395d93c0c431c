#pragma once
// Helpers shared by the benchmarks that generate data folders.

#include <sys/time.h>

#include <string>

namespace srw::bench {

// Sets the file's times a minute back, as for a journal saved a while ago:
// the recalculation's stamps treat a journal touched within the last two
// seconds as unsettled and the month as stale.
inline void SettleFileTime(const std::string& path) {
    struct timeval tv[2];
    gettimeofday(&tv[0], nullptr);
    tv[0].tv_sec -= 60;
    tv[1] = tv[0];
    utimes(path.c_str(), tv);
}

} // namespace srw::bench
