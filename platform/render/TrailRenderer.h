// TrailRenderer: a ribbon behind a moving object. Each frame (after the frame's movement) it
// records the object's position when it has moved far enough; points older than `_time` seconds
// fade out and are dropped. The ribbon faces the camera and narrows and fades towards its tail.
#pragma once

#include "platform/object/Component.h"

#include <span>
#include <vector>

namespace Platform {

class TrailRenderer final : public Component {
public:
    /// One recorded point of the trail.
    struct Point {
        Vec3 Position;
        double Time;
    };

    static void Reflect(TypeBuilder& b);
    ~TrailRenderer() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

    /// Forgets every recorded point (used when an object is teleported or reused from a pool).
    void Clear() {
        _points.clear();
        _head = 0;
    }
    /// The recorded points, oldest first; valid until the next frame or Clear.
    [[nodiscard]] std::span<const Point> Points() const { return std::span<const Point>(_points).subspan(_head); }
    /// Seconds a point lives.
    [[nodiscard]] float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    /// Width at the head in world units.
    [[nodiscard]] float Width() const { return _width; }
    void SetWidth(float w) { _width = w; }
    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    /// Adds a point only when the object has moved at least this far from the last one.
    [[nodiscard]] float MinVertexDistance() const { return _minVertexDistance; }
    /// When false, no new points are recorded (the existing ones still fade).
    [[nodiscard]] bool Emitting() const { return _emitting; }
    void SetEmitting(bool on) { _emitting = on; }

private:
    void ReservePoints();
    bool _counted = false;  // told the render service it was made
    float _time = 0.5f;
    float _width = 0.3f;
    Rgba _color = Rgba::White();
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    // The points from _head on are live; the dropped ones before it are cut off in one move once they
    // are half of the list, so the list grows to the trail's length and then takes no more memory.
    std::vector<Point> _points;
    size_t _head = 0;
    bool _registered = false;
};

}  // namespace Platform
