/*
 * Collects the state of a run from writers that register themselves during static start-up.
 * Collect runs them in name order on one shared object, so a later writer that sets the same key
 * acts on what an earlier one left.
 */
#include "game/world/RunState.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace Crushline {
namespace {

std::vector<std::pair<std::string, RunState::Writer>>& Writers() {
    // A local static is built on first use, so a registration in another file can run before this
    // file's own statics are ready.
    static std::vector<std::pair<std::string, RunState::Writer>> writers;
    return writers;
}

}  // namespace

RunState::Registration::Registration(const char* name, Writer writer) {
    Writers().emplace_back(name, writer);
}

StateValue RunState::Collect() {
    // Sorts a copy, which leaves the registered list in its own order.
    auto writers = Writers();
    std::sort(writers.begin(), writers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    StateValue state = StateValue::MakeObject();
    for (const auto& [name, writer] : writers) {
        try {
            writer(state);
        } catch (const std::exception& e) {
            Platform::Log::Error("RunState: the writer {} failed: {}", name, e.what());
        }
    }
    return state;
}

}  // namespace Crushline
