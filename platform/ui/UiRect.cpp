/*
 * Finds where a UI element sits by climbing to its root canvas and combining anchors, pivot, scale
 * and turn on the way back down into one Placement. Nothing is cached, so every query repeats the
 * climb and sees the latest field values; code that already holds the parent's placement calls
 * PlaceIn directly instead. The screen queries finish by applying the root canvas's pixels per
 * unit and pixel origin.
 */
#include "platform/ui/UiRect.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::UiRect);

void UiRect::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_anchorMin", &UiRect::_anchorMin)
        .Field("_anchorMax", &UiRect::_anchorMax)
        .Field("_pivot", &UiRect::_pivot)
        .Field("_anchoredPosition", &UiRect::_anchoredPosition)
        .Field("_sizeDelta", &UiRect::_sizeDelta);
}

namespace {
// The nearest rectangle above the object (not on it).
const UiRect* ParentRect(const UiRect& rect) {
    // Objects in between without a UiRect are passed over, so their own scale and rotation do not
    // enter the placement.
    for (Transform* t = rect.GetTransform().Parent(); t; t = t->Parent())
        if (const UiRect* r = t->GetObject().GetComponent<UiRect>()) return r;
    return nullptr;
}

// Stands in for a parent when no rectangle lies above: the whole screen at scale 1, or an empty
// box when no engine is running.
UiRect::Placement ScreenPlacement() {
    UiRect::Placement p;
    p.Local = {{0, 0}, Engine::HasCurrent() ? Engine::Current().Input().ScreenSize() : Vec2{0, 0}};
    return p;
}
}  // namespace

namespace {
Vec2 Rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

Vec2 UiRect::Placement::Turn(Vec2 p) const {
    return Rotate(p, Angle) + Shift;
}

// Local keeps the parent's coordinate frame rather than starting at the parent's corner. Example:
// in a parent box (0,0)-(200,100), anchors and pivot at 0.5, anchored position (10,0) and size
// delta (100,100) give pivotPoint (110,50) and Local (60,0)-(160,100).
UiRect::Placement UiRect::PlaceIn(const Placement& parent) const {
    const Vec2 span = parent.Local.Size();
    const Vec2 aMin = parent.Local.Min + _anchorMin * span;
    const Vec2 aMax = parent.Local.Min + _anchorMax * span;
    const Vec2 size = (aMax - aMin) + _sizeDelta;
    const Vec2 pivotPoint = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
    const Vec3 s3 = GetTransform().LocalScale();
    const Vec2 s{s3.x, s3.y};
    Placement p;
    p.Local = {pivotPoint - size * _pivot, pivotPoint + size * (Vec2{1, 1} - _pivot)};
    p.Scale = parent.Scale * s;
    // Keeps the pivot in place while scaling: with an unscaled parent, pivot x 110 and scale 2
    // give offset -110, and 110 * 2 - 110 is 110 again.
    p.Offset = parent.Scale * (pivotPoint - pivotPoint * s) + parent.Offset;
    // The element's own turn is about its pivot (in the unturned canvas box), then the parents' turn.
    p.Angle = parent.Angle;
    p.Shift = parent.Shift;
    // Most elements are not turned: the identity test keeps the trigonometry off the layout walk.
    const Quat turn = GetTransform().LocalRotation();
    if (turn.w == 1.f && turn.x == 0.f && turn.y == 0.f && turn.z == 0.f) return p;
    const float own = Radians(Rotations::ToEuler(turn).z);
    // The remainder folds whole turns to about zero, so an element at 360 degrees stays on the
    // unturned path.
    if (std::fabs(std::remainder(own, 6.2831853f)) > 1e-6f) {
        const Vec2 centre = parent.Scale * pivotPoint + parent.Offset;
        p.Angle = parent.Angle + own;
        // The own turn about the centre is p -> R(p) + (centre - R(centre)); the parent's turn
        // then rotates that constant and adds its own shift. Under an unturned parent, 90 degrees
        // about (10,0) gives Shift (10,-10), which maps (10,0) back to itself.
        p.Shift = Rotate(centre - Rotate(centre, own), parent.Angle) + parent.Shift;
    }
    return p;
}

const Canvas* UiRect::AsRootCanvas() const {
    const Canvas* canvas = Detail::ComponentCast<Canvas>(const_cast<UiRect&>(*this));
    return canvas && canvas->IsRoot() ? canvas : nullptr;
}

// The recursion ends at a root canvas, whose box is its pixel area in canvas units (1920x1080 at
// scale factor 2 is 960x540), or at an element with no rectangle above it.
UiRect::Placement UiRect::ComputePlacement() const {
    if (const Canvas* canvas = AsRootCanvas()) {
        Placement p;
        p.Local = {{0, 0}, canvas->PixelArea().Size() / canvas->ScaleFactor()};
        return p;
    }
    const UiRect* parent = ParentRect(*this);
    return PlaceIn(parent ? parent->ComputePlacement() : ScreenPlacement());
}

Vec2 UiRect::Size() const {
    return ComputePlacement().Local.Size();
}

void UiRect::SetSize(Vec2 size) {
    const Vec2 current = Size();
    // The anchor span does not change, so the size delta moves by the same amount as the size:
    // span 200 with delta -20 is 180, and asking for 150 makes the delta -50.
    _sizeDelta += size - current;
}

UiBox UiRect::CanvasBox() const {
    return ComputePlacement().ToCanvas();
}

UiBox UiRect::ScreenBox() const {
    return ScreenBoxOf(ComputePlacement(), RootCanvas());
}

// The turn is left out, so this is the unturned box. Without a root canvas, canvas units count as
// pixels.
UiBox UiRect::ScreenBoxOf(const Placement& placement, const Canvas* root) {
    UiBox box = placement.ToCanvas();
    if (root) {
        const float ppu = root->ScaleFactor();
        const Vec2 origin = root->PixelArea().Min;
        box = {box.Min * ppu + origin, box.Max * ppu + origin};
    }
    return box;
}

std::array<Vec2, 4> UiRect::WorldCorners() const {
    const Placement place = ComputePlacement();
    const UiBox b = place.ToCanvas();
    std::array<Vec2, 4> corners = {Vec2{b.Min.x, b.Min.y}, Vec2{b.Min.x, b.Max.y}, Vec2{b.Max.x, b.Max.y},
                                   Vec2{b.Max.x, b.Min.y}};
    float ppu = 1.f;
    Vec2 origin{0, 0};
    if (Canvas* root = RootCanvas()) {
        ppu = root->ScaleFactor();
        origin = root->PixelArea().Min;
    }
    // Turn comes first because Angle and Shift are defined in canvas units, before the map to
    // pixels.
    for (Vec2& c : corners) c = place.Turn(c) * ppu + origin;
    return corners;
}

Vec2 UiRect::ScreenPosition() const {
    const UiBox box = ScreenBox();
    return box.Min + box.Size() * _pivot;
}

Vec2 UiRect::SetScreenPosition(Vec2 pixels) {
    // The pivot's canvas position is parent.Scale * pivotPoint + parent.Offset, so it moves with the
    // anchored position by the parent's scale (times the root canvas's pixels per unit on screen).
    const UiRect* parent = ParentRect(*this);
    const Placement parentPlacement = parent ? parent->ComputePlacement() : ScreenPlacement();
    const Canvas* root = RootCanvas();
    Vec2 perUnit = parentPlacement.Scale;
    if (root && root != this) perUnit *= root->ScaleFactor();
    // The element's own placement from the parent's just worked out (a root canvas has its own).
    const bool rootCanvas = AsRootCanvas() != nullptr;
    // Evaluated before and after the move. Moving this element leaves its parent where it was, so
    // parentPlacement can serve both times.
    const auto pivotOnScreen = [&] {
        const UiBox box = ScreenBoxOf(rootCanvas ? ComputePlacement() : PlaceIn(parentPlacement), root);
        return box.Min + box.Size() * _pivot;
    };
    if (perUnit.x == 0.f || perUnit.y == 0.f) return pivotOnScreen();
    // With a parent scale of 1.5 and a scale factor of 2, perUnit is 3, so a pivot 30 pixels short
    // moves by 10 units.
    _anchoredPosition += (pixels - pivotOnScreen()) / perUnit;
    return pivotOnScreen();
}

Canvas* UiRect::RootCanvas() const {
    Canvas* top = nullptr;
    // The climb goes on to the top and the last canvas found wins, so a nested canvas gives way to
    // the one above it.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetObject().GetComponent<Canvas>()) top = c;
    return top;
}

}  // namespace Platform
