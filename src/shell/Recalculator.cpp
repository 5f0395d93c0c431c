/*
 * Keeps the one process-wide Recalculator pointer in an atomic, so registering and reading it need
 * no other lock.
 */
#include "shell/Recalculator.h"

#include <atomic>

namespace srw {

namespace {
std::atomic<Recalculator*> g_recalculator{nullptr};
}

void RegisterRecalculator(Recalculator* recalculator) { g_recalculator.store(recalculator); }
Recalculator* RegisteredRecalculator() { return g_recalculator.load(); }

} // namespace srw
