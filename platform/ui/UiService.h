// UiService: the engine's UI. Root canvases register while enabled; the service walks them in draw
// order (sorting order, then hierarchy order), applying layout groups on the way, to answer hit
// tests and to build the frame's draw list. Headless: nothing here needs a GPU.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Canvas;
class Graphic;
class SceneObject;

class UiService final : public EngineService {
public:
    /// The live engine's UI service (made on first use, with its EventSystem).
    [[nodiscard]] static UiService& Instance();

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// A graphic that is drawn this frame with its pixel box and combined alpha.
    struct Visible {
        Graphic* Element = nullptr;
        UiBox PixelBox;
        float Alpha = 1.f;
        float PixelsPerUnit = 1.f;
        bool BlocksRaycasts = true;
        /// The element's turn in pixels: a point p of PixelBox is drawn at rotate(p, Angle) + Shift.
        float Angle = 0.f;
        Vec2 Shift{0, 0};
        bool Turned = false;
        /// Where a point of PixelBox is drawn.
        [[nodiscard]] Vec2 Drawn(Vec2 p) const;
        /// The point of PixelBox that is drawn at `pixel` (the inverse turn).
        [[nodiscard]] Vec2 Unturned(Vec2 pixel) const;
    };
    /// Applies layout groups and lists every drawn graphic in draw order (first is at the bottom).
    /// The list is the service's own and valid until the next call.
    [[nodiscard]] const std::vector<Visible>& Collect();
    /// The topmost hit target under a pixel position, or null.
    [[nodiscard]] Graphic* Raycast(Vec2 pixel);
    /// The frame's quads in draw order.
    [[nodiscard]] UiDrawList BuildDrawList();
    /// Hands this frame's quads to the renderer's screen pass (once per frame; nothing without a
    /// renderer). The frame calls it after every component's OnAfterFrame, just before drawing.
    void SubmitFrame();

    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Interface; }
    void PrepareDraw() override { SubmitFrame(); }
    /// Enabled root canvases in draw order.
    [[nodiscard]] std::vector<Canvas*> RootCanvases() const;

private:
    void Walk(SceneObject& object, const UiRect::Placement& parent, float alpha, bool blocks, float ppu, Vec2 origin,
              std::vector<Visible>& out);

    void FillRootCanvases(std::vector<Canvas*>& roots) const;

    std::vector<Canvas*> _canvases;
    int64_t _submittedFrame = -1;
    // Kept between walks so that a frame's hit tests and draw list allocate nothing once warm.
    std::vector<Visible> _visible;
    std::vector<Canvas*> _roots;
};

}  // namespace Platform
