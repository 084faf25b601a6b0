/*
 * Holds one process-wide delay in an atomic, so a thread can change it while workers read it in
 * Wait().
 */
#include "platform/loop/WorkerDelay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace Platform {
namespace {

std::atomic<int>& Delay() {
    static std::atomic<int> milliseconds{0};
    return milliseconds;
}

}  // namespace

void WorkerDelay::Set(int milliseconds) {
    // Relaxed order is enough because no other data is published through this number.
    Delay().store(std::max(milliseconds, 0), std::memory_order_relaxed);
}

int WorkerDelay::Milliseconds() {
    return Delay().load(std::memory_order_relaxed);
}

void WorkerDelay::Wait() {
    if (const int ms = Milliseconds(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace Platform
