/*
 * Flattens the registered canvases into a bottom-to-top list of graphics, which hit tests read
 * backwards and drawing reads forwards. Collect sorts the usable root canvases and Walk descends
 * each one, handing placement, alpha and raycast blocking from parent to child. Every query walks
 * afresh and refills the shared _visible buffer, so a reference from an earlier Collect shows the
 * new contents. SubmitFrame turns the list into quads and passes them to the renderer at most once
 * per frame number.
 */
#include "platform/ui/UiService.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/RenderService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Platform {

namespace {

// Roles are bits because a canvas has two of them: it is placed like any other rectangle and also
// governs its subtree.
enum Role : uint8_t { RoleNone = 0, RoleGraphic = 1, RoleRect = 2, RoleCanvas = 4, RoleGroup = 8, RoleLayout = 16 };

// What a component is to the UI walk, worked out once per component type (the casts are the walk's
// main cost otherwise).
uint8_t RoleOf(Component& c) {
    // Keyed by the address of the type's TypeInfo and shared by all walks. There is no lock, so
    // calls must not overlap on several threads.
    static std::vector<std::pair<const TypeInfo*, uint8_t>> cache;
    const TypeInfo* type = &c.Type();
    for (const auto& [t, role] : cache)
        if (t == type) return role;
    uint8_t role = RoleNone;
    // Canvas has to be tested before UiRect: a canvas is a UiRect too, and the other order would
    // lose its RoleCanvas bit.
    if (dynamic_cast<Graphic*>(&c))
        role = RoleGraphic;
    else if (dynamic_cast<Canvas*>(&c))
        role = RoleRect | RoleCanvas;
    else if (dynamic_cast<UiRect*>(&c))
        role = RoleRect;
    else if (dynamic_cast<CanvasGroup*>(&c))
        role = RoleGroup;
    else if (dynamic_cast<VerticalLayoutGroup*>(&c))
        role = RoleLayout;
    cache.emplace_back(type, role);
    return role;
}

}  // namespace

namespace {
Vec2 Rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

Vec2 UiService::Visible::Drawn(Vec2 p) const {
    return Turned ? Rotate(p, Angle) + Shift : p;
}

Vec2 UiService::Visible::Unturned(Vec2 pixel) const {
    // Undoes Drawn in reverse order: the shift comes off first, then the rotation.
    return Turned ? Rotate(pixel - Shift, -Angle) : pixel;
}

UiService& UiService::Instance() {
    Engine& e = Engine::Current();
    if (UiService* s = e.FindService<UiService>()) return *s;
    UiService& s = e.AddService<UiService>();
    (void)EventSystem::Instance();
    return s;
}

// Registering twice keeps one entry. The list holds plain pointers that FillRootCanvases
// dereferences, so a canvas must unregister before it is destroyed.
void UiService::Register(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void UiService::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

std::vector<Canvas*> UiService::RootCanvases() const {
    std::vector<Canvas*> roots;
    FillRootCanvases(roots);
    return roots;
}

// Canvases with equal sorting order keep their registration order: orders 5, 0, 0 become 0, 0, 5
// with the two zeros unswapped.
void UiService::FillRootCanvases(std::vector<Canvas*>& roots) const {
    roots.clear();
    for (Canvas* c : _canvases)
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
    // Stable by hand (an insertion sort): std::stable_sort takes a buffer from the heap, and the
    // list is a handful of canvases.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j]->SortingOrder() < roots[j - 1]->SortingOrder(); --j)
            std::swap(roots[j], roots[j - 1]);
}

// Each root starts at alpha 1 with raycasts allowed. Its scale factor and pixel origin are read
// once and hold for the whole subtree, nested canvases included.
const std::vector<UiService::Visible>& UiService::Collect() {
    _visible.clear();
    FillRootCanvases(_roots);
    for (Canvas* root : _roots) {
        UiRect::Placement p = root->ComputePlacement();
        // The root's own placement is its screen area; Walk must not place it again in a parent.
        Walk(root->GetObject(), p, 1.f, true, root->ScaleFactor(), root->PixelArea().Min, _visible);
    }
    return _visible;
}

void UiService::Walk(SceneObject& object, const UiRect::Placement& parent, float alpha, bool blocks, float ppu,
                     Vec2 origin, std::vector<Visible>& out) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    // One pass over the components sorts out what this object is.
    const Canvas* canvas = nullptr;
    UiRect* rect = nullptr;
    const VerticalLayoutGroup* layout = nullptr;
    bool resetGroups = false;
    float groupAlpha = 1.f;
    bool groupBlocks = true;
    // Marks where this object's entries begin. Graphics are appended during the scan with an empty
    // box, because a group or rectangle may come later among the components, and are filled in
    // after it.
    const size_t firstGraphic = out.size();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.IsAlive()) continue;
        const uint8_t role = RoleOf(c);
        if (role & RoleGraphic) {
            auto* g = static_cast<Graphic*>(&c);
            if (g->Enabled()) out.push_back({g, {}, 0.f, ppu, true});
        } else if (role & RoleRect) {
            auto* r = static_cast<UiRect*>(&c);
            // The first rectangle on the object is the one that places it.
            if (!rect) rect = r;
            if (role & RoleCanvas) canvas = static_cast<const Canvas*>(r);
        } else if (role & RoleGroup) {
            auto* cg = static_cast<CanvasGroup*>(&c);
            if (!cg->Enabled()) continue;
            resetGroups = resetGroups || cg->IgnoreParentGroups();
            // Several enabled groups on one object multiply: 0.5 and 0.5 give 0.25.
            groupAlpha *= cg->Alpha();
            groupBlocks = groupBlocks && cg->BlocksRaycasts();
        } else if (role & RoleLayout) {
            auto* vl = static_cast<const VerticalLayoutGroup*>(&c);
            if (vl->Enabled()) layout = vl;
        }
    }
    // A disabled canvas takes back the graphics just appended and ends the descent, hiding its
    // whole subtree.
    if (canvas && !canvas->Enabled()) {
        out.resize(firstGraphic);
        return;
    }
    // Inherited values are dropped before the object's own group values apply: under a parent
    // alpha of 0.5, an ignoring group of 0.8 gives 0.8, not 0.4.
    if (resetGroups) {
        alpha = 1.f;
        blocks = true;
    }
    alpha *= groupAlpha;
    blocks = blocks && groupBlocks;
    UiRect::Placement here = parent;
    // An object without a rectangle hands its parent's placement on unchanged.
    if (rect && !(canvas && canvas->IsRoot())) here = rect->PlaceIn(parent);
    // Layout has to run before the descent, since it writes the anchors and sizes that the
    // children's PlaceIn reads.
    if (layout) (void)layout->ApplyLayout(here);
    const UiBox box = here.ToCanvas();
    // Example of the pixel shift: 90 degrees, Shift (0,0), ppu 2 and origin (10,0) give (10,-10).
    // Canvas point (1,0) is pixel (12,0), which rotates to (0,12) and lands on (10,2), the pixel
    // of canvas point (0,1).
    const bool turned = here.IsTurned();
    // The turn in pixels: pixel = canvas * ppu + origin, so the shift moves with the same map.
    const Vec2 pixelShift = turned ? here.Shift * ppu + origin - Rotate(origin, here.Angle) : Vec2{0, 0};
    // Must finish before the children are walked; afterwards the range up to out.size() would also
    // cover their entries.
    for (size_t i = firstGraphic; i < out.size(); ++i) {
        out[i].PixelBox = {box.Min * ppu + origin, box.Max * ppu + origin};
        out[i].Alpha = alpha;
        out[i].BlocksRaycasts = blocks;
        out[i].Turned = turned;
        out[i].Angle = here.Angle;
        out[i].Shift = pixelShift;
    }
    for (Transform* child : object.GetTransform().Children())
        Walk(child->GetObject(), here, alpha, blocks, ppu, origin, out);
}

// Searches from the end, so the graphic drawn last wins. Alpha is not tested: a fully transparent
// target can still be hit.
Graphic* UiService::Raycast(Vec2 pixel) {
    const std::vector<Visible>& visible = Collect();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
        if (it->Element->RaycastTarget() && it->BlocksRaycasts && it->PixelBox.Contains(it->Unturned(pixel)))
            return it->Element;
    return nullptr;
}

UiDrawList UiService::BuildDrawList() {
    UiDrawList list;
    for (const Visible& v : Collect()) {
        if (v.Alpha <= 0.f) continue;
        // One element may emit many quads, such as a glyph each. Emit works in the unturned box,
        // and the quads added from here on then receive the element's turn.
        const size_t first = list.Quads.size();
        v.Element->Emit(list, v.PixelBox, v.Alpha, v.PixelsPerUnit);
        if (!v.Turned) continue;
        for (size_t i = first; i < list.Quads.size(); ++i) {
            UiQuad& q = list.Quads[i];
            q.Turned = true;
            q.Corners = {v.Drawn(q.Min), v.Drawn({q.Max.x, q.Min.y}), v.Drawn(q.Max), v.Drawn({q.Min.x, q.Max.y})};
        }
    }
    return list;
}

void UiService::SubmitFrame() {
    const int64_t frame = Time::FrameCount();
    if (_submittedFrame == frame) return;
    // Recorded before the renderer check, so a renderer that appears later in the same frame gets
    // its first quads in the next one.
    _submittedFrame = frame;
    RenderService* renderer = RenderService::Find();
    if (!renderer || !renderer->HasGpu()) return;
    // The temporary draw list lives until the loop ends, because the loop's range reference is
    // bound to its member.
    for (const UiQuad& q : BuildDrawList().Quads) {
        // A fully clear quad (an invisible touch area) shows nothing; blending it over the whole
        // screen would still cost a pass of fill, which the software renderer feels.
        if (q.Color.a <= 0.f) continue;
        if (q.Turned)
            renderer->DrawScreenQuadCorners(q.Corners, q.Color, q.Texture, q.Uv);
        else
            renderer->DrawScreenQuad({q.Min.x, q.Min.y, q.Max.x - q.Min.x, q.Max.y - q.Min.y}, q.Color, q.Texture,
                                     q.Uv);
    }
}

}  // namespace Platform
