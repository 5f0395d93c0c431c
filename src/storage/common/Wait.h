#pragma once

namespace srw {

// Sleeps the calling thread for the given seconds (nothing for zero or less).
void Wait(double seconds);

} // namespace srw
