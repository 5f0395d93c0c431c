/*
 * Blocks the calling thread for fractional seconds; NaN and infinities return at once.
 */
#include "storage/common/Wait.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace srw {

void Wait(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace srw
