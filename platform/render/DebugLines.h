// DebugLines: the frame's buffer of world-space debug lines. Debug-drawing helpers and the
// physics/navigation debug views emit lines during the frame; the renderer's wireframe pass draws
// them (when switched on) and the buffer is emptied at the end of every frame, drawn or not.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"

#include <span>
#include <vector>

namespace Platform {

class DebugLines final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Rendering; }
    /// One segment in world space with its colour.
    struct Segment {
        Vec3 A;
        Vec3 B;
        Rgba Color;
    };

    /// Adds a line to the live engine's buffer for this frame. Does nothing without a live engine.
    static void Line(Vec3 a, Vec3 b, Rgba color = Rgba::White());
    /// Whether the wireframe debug pass is drawn; emitters may skip costly work when it is off.
    [[nodiscard]] static bool Enabled();
    /// Switches the wireframe debug pass on or off (the window backend toggles it by key).
    static void SetEnabled(bool enabled);

    /// This engine's buffer, made on first use.
    [[nodiscard]] static DebugLines& Instance();

    /// The lines emitted so far this frame. Valid until the end of the frame.
    [[nodiscard]] std::span<const Segment> Segments() const { return _segments; }
    void Add(Vec3 a, Vec3 b, Rgba color) { _segments.push_back({a, b, color}); }
    void Clear() { _segments.clear(); }
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetIsEnabled(bool enabled) { _enabled = enabled; }

    /// Empties the buffer after the frame has been drawn.
    void EndFrame() override { _segments.clear(); }

private:
    std::vector<Segment> _segments;
    bool _enabled = false;
};

}  // namespace Platform
