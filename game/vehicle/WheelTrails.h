// The trail effects a wheel set draws behind its wheels: found among its children when not
// authored, and cleared when the vehicle jumps. Shared by the three kinds of wheel set.
#pragma once

#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/TrailRenderer.h"

#include <vector>

namespace Crushline::WheelTrails {

/// Every trail effect below `root`, hidden children included.
[[nodiscard]] inline std::vector<Platform::Ref<Platform::TrailRenderer>> Collect(const Platform::SceneObject& root) {
    // Counted first, so that the list is made once at its size (a wheel set is first used at a purchase).
    size_t count = 0;
    root.ForEachComponentInChildren<Platform::TrailRenderer>([&](Platform::TrailRenderer&) { ++count; }, true);
    std::vector<Platform::Ref<Platform::TrailRenderer>> out;
    out.reserve(count);
    root.ForEachComponentInChildren<Platform::TrailRenderer>(
        [&](Platform::TrailRenderer& trail) { out.emplace_back(&trail); }, true);
    return out;
}

inline void Clear(const std::vector<Platform::Ref<Platform::TrailRenderer>>& trails) {
    for (const auto& trail : trails)
        if (Platform::TrailRenderer* t = trail.Get()) t->Clear();
}

}  // namespace Crushline::WheelTrails
