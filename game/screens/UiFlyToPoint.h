// UiFlyToPoint: a pooled screen-space effect of the HUD. Taken from its pool with its position set
// to a point of the screen (pixels, origin bottom-left, in x and y), its pieces appear on a ring
// around that point and fly into it one after another, shrinking and fading as they arrive; then
// the effect goes back to its pool. The progress bar's star and reward effects use it, so a star
// reached draws sparks into the star and a money reward draws coins into its icon, on the HUD and
// not as particles in the world. The effect's object carries its own root canvas drawn above the
// HUD; the pieces take no touches.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

#include <vector>

namespace Crushline {

class UiFlyToPoint : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_pieces", &UiFlyToPoint::_pieces)
            .Field("_startRadius", &UiFlyToPoint::_startRadius)
            .Field("_flightSeconds", &UiFlyToPoint::_flightSeconds)
            .Field("_stagger", &UiFlyToPoint::_stagger)
            .Field("_spin", &UiFlyToPoint::_spin);
    }

    /// The point the pieces fly into (screen pixels), read from the object's position when the
    /// flight starts.
    [[nodiscard]] Platform::Vec2 Target() const { return _target; }
    /// True from the first frame after the effect is taken until its last piece has arrived.
    [[nodiscard]] bool IsFlying() const { return _flying; }
    /// Seconds from the start until the last piece arrives.
    [[nodiscard]] float TotalSeconds() const;
    /// Code-built effects and tests: the pieces.
    void EditorSetPieces(std::vector<Platform::Ref<Platform::Image>> pieces) { _pieces = std::move(pieces); }

    /// Sizes the flight's buffers for the pieces, so that a flight started during play takes no
    /// memory from the heap.
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    void Begin();
    void Finish();

    std::vector<Platform::Ref<Platform::Image>> _pieces;
    /// Ring radius the pieces start on, in canvas units (reference 1080 x 1920).
    float _startRadius = 170.f;
    float _flightSeconds = 0.45f;
    /// Delay between two pieces' starts (seconds).
    float _stagger = 0.05f;
    /// Degrees a piece turns during its flight.
    float _spin = 270.f;

    std::vector<Platform::Vec2> _starts;
    std::vector<Platform::Rgba> _colors;
    Platform::Vec2 _target{0.f};
    float _elapsed = 0.f;
    bool _pending = false;
    bool _flying = false;
};

}  // namespace Crushline
