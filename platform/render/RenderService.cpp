#include "platform/render/RenderService.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/KeepRoom.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Font.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleDrawSource.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"

#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

namespace Platform {

struct RenderService::ScreenItem {
    Vec4 Rect;
    Rgba Color;
    std::string Texture;
    Vec4 Uv;
    std::string Text;
    bool IsText = false;
    float Height = 0;
    bool HasCorners = false;
    std::array<Vec2, 4> Corners{};
};

namespace {

// A quad of two triangles from four corners given counter-clockwise as the viewer sees them.
void PushQuad(std::vector<ColorVertex>& v, const Vec3 (&p)[4], Vec4 uv, Rgba c) {
    const ColorVertex a{p[0], {uv.x, uv.y}, c}, b{p[1], {uv.z, uv.y}, c}, d{p[2], {uv.z, uv.w}, c},
        e{p[3], {uv.x, uv.w}, c};
    v.insert(v.end(), {a, b, d, a, d, e});
}

// A list of immediate batches filled anew each frame. The batches of the last frame are kept with
// their storage and handed out again in order, so a steady frame allocates nothing; Finish drops
// the ones this frame did not use.
struct ImmediateList {
    std::vector<ImmediateBatch>& List;
    size_t Used = 0;

    explicit ImmediateList(std::vector<ImmediateBatch>& list) : List(list) {}
    ImmediateBatch& Next(std::string_view texture, BlendMode blend, bool depthTest, bool lines) {
        if (Used == List.size()) List.emplace_back();
        ImmediateBatch& b = List[Used++];
        b.Texture.assign(texture);
        b.Blend = blend;
        b.DepthTest = depthTest;
        b.Lines = lines;
        b.Vertices.clear();
        return b;
    }
    void Finish() { List.resize(Used); }
};

ImmediateBatch& BatchFor(ImmediateList& list, std::string_view texture, BlendMode blend, bool depthTest, bool lines) {
    for (size_t i = 0; i < list.Used; ++i) {
        ImmediateBatch& b = list.List[i];
        if (b.Texture == texture && b.Blend == blend && b.DepthTest == depthTest && b.Lines == lines) return b;
    }
    return list.Next(texture, blend, depthTest, lines);
}

// Screen-space batches keep the UI's draw order: only a run of consecutive items with the same
// texture shares a batch, so a label drawn after a panel stays above it (and below the next one).
ImmediateBatch& BatchAtEnd(ImmediateList& list, std::string_view texture) {
    if (list.Used > 0) {
        ImmediateBatch& last = list.List[list.Used - 1];
        if (last.Texture == texture && last.Blend == BlendMode::Alpha && !last.DepthTest && !last.Lines) return last;
    }
    return list.Next(texture, BlendMode::Alpha, false, false);
}

// Text laid out in a plane spanned by `right` and `up` around `origin`; lines split at '\n'.
// `glyphs` is working storage kept by the caller, so that steady frames allocate nothing.
void PushText(std::vector<ColorVertex>& out, std::vector<Font::Glyph>& glyphs, const std::string& text, Vec3 origin,
              Vec3 right, Vec3 up, float capHeight, TextAnchor anchor, Rgba color, bool centreVertically) {
    const Font& font = Font::Default();
    const float scale = capHeight / font.CapHeight();
    const auto lineCount = size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    const float lineStep = font.LineHeight() * scale;
    // Centre the block of lines on the origin: the first baseline sits above, the rest step down.
    float baseline = centreVertically ? (float(lineCount - 1) * lineStep - capHeight) * 0.5f : 0.f;
    std::string_view rest = text;
    for (size_t l = 0; l < lineCount; ++l) {
        const size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        float width = 0;
        font.Layout(line, width, glyphs);
        float shift = anchor == TextAnchor::Left ? 0.f : anchor == TextAnchor::Center ? -width * 0.5f : -width;
        for (const Font::Glyph& g : glyphs) {
            float x0 = (g.Min.x + shift) * scale, x1 = (g.Max.x + shift) * scale;
            float y0 = g.Min.y * scale + baseline, y1 = g.Max.y * scale + baseline;
            Vec3 p[4] = {origin + right * x0 + up * y0, origin + right * x1 + up * y0, origin + right * x1 + up * y1,
                         origin + right * x0 + up * y1};
            PushQuad(out, p, {g.Uv.x, g.Uv.w, g.Uv.z, g.Uv.y}, color);
        }
        baseline -= lineStep;
    }
}

}  // namespace

Rgba PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Rgba::Clear();
    const uint8_t* p = &Pixels[(size_t(y) * Width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

bool PixelImage::SavePng(const std::string& path) const {
    if (Width <= 0 || Height <= 0) {
        Log::Error("PixelImage::SavePng: nothing to write to {}", path);
        return false;
    }
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), Width, Height, 4, Pixels.data(), Width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) Log::Error("PixelImage::SavePng: cannot write {}", path);
    return ok != 0;
}

// What BuildFrame keeps between frames: the batch keys met so far and the working lists, reused
// so that a steady frame allocates nothing.
struct RenderService::FrameScratch {
    // Materials that differ in colour alone draw alike (each instance brings its colour), so a batch
    // is keyed by the material's surface rather than by the material.
    struct Key {
        MaterialSurface Surface;
        uint64_t Mesh;
        int Sub;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<Handle>()(k.Surface.Texture);
            auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
            mix(std::hash<float>()(k.Surface.MainOffset.x));
            mix(std::hash<float>()(k.Surface.MainOffset.y));
            mix(size_t(k.Surface.Lit));
            mix(std::hash<uint64_t>()(k.Mesh));
            mix(size_t(k.Sub));
            return h;
        }
    };
    // One (surface, mesh, submesh): its batch data this frame and its counters while a pass is built.
    struct KeyInfo {
        std::shared_ptr<const Mesh> Geometry;
        int Sub = 0;
        const Material* Surface = nullptr;
        uint64_t Frame = 0;
        uint32_t Count = 0;
        uint32_t Cursor = 0;
        bool Casts = false;
        bool Listed = false;
    };
    // One submesh of a renderer to draw this frame, with its world bounding sphere.
    struct Item {
        uint32_t Key;
        const Mat4* Model;
        Rgba Color;
        Vec3 Centre;
        float Radius;
        uint32_t LayerBit;
        bool Casts;
        bool Transparent;
    };

    std::unordered_map<Key, uint32_t, KeyHash> KeyIndex;
    std::vector<KeyInfo> Keys;
    std::vector<Item> Items;
    std::vector<uint32_t> Visible;
    std::vector<std::pair<float, uint32_t>> Order;
    std::vector<uint32_t> UsedKeys;
    std::vector<ColorVertex> DebugVertices;
    std::vector<DebugLine> DebugViews;
    std::vector<Font::Glyph> Glyphs;
    uint64_t FrameNumber = 0;
    RenderFrame Frame;

    /// Appends the batches of the items inside `view` on the layers of `layers` (only casters when
    /// `castersOnly`) to `opaque`, and one batch per transparent item to `transparent`; their
    /// instances go to the frame's list.
    void EmitBatches(const Frustum& view, uint32_t layers, bool castersOnly, std::vector<MeshBatch>& opaque,
                     std::vector<MeshBatch>& transparent, const Vec3* eye = nullptr) {
        std::vector<MeshInstance>& instances = Frame.Instances;
        UsedKeys.clear();
        Visible.clear();
        for (uint32_t i = 0; i < Items.size(); ++i) {
            const Item& it = Items[i];
            if ((castersOnly && !it.Casts) || !(it.LayerBit & layers) || !view.Sees(it.Centre, it.Radius)) continue;
            KeyInfo& k = Keys[it.Key];
            if (it.Transparent) {
                transparent.push_back({k.Geometry, k.Sub, k.Surface, it.Casts, 0.f, uint32_t(instances.size()), 1});
                instances.push_back({*it.Model, it.Color});
                continue;
            }
            if (k.Count++ == 0) {
                UsedKeys.push_back(it.Key);
                k.Casts = false;
            }
            k.Casts = k.Casts || it.Casts;
            Visible.push_back(i);
        }
        if (eye) {
            // Near small things first and the far sides of big ones last, so that the depth test
            // rejects hidden pixels before they are shaded.
            Order.clear();
            for (uint32_t i : Visible) Order.push_back({Distance(Items[i].Centre, *eye) + Items[i].Radius, i});
            // Ties keep the renderers' order, so that the submeshes of one mesh draw in their own order.
            std::sort(Order.begin(), Order.end());
            UsedKeys.clear();
            for (size_t n = 0; n < Order.size(); ++n) {
                Visible[n] = Order[n].second;
                KeyInfo& k = Keys[Items[Visible[n]].Key];
                if (!k.Listed) {
                    k.Listed = true;
                    UsedKeys.push_back(Items[Visible[n]].Key);
                }
            }
            for (uint32_t key : UsedKeys) Keys[key].Listed = false;
        }
        auto first = uint32_t(instances.size());
        for (uint32_t key : UsedKeys) {
            KeyInfo& k = Keys[key];
            // Batches mix casters and non-casters only when renderers disagree; casting wins.
            opaque.push_back({k.Geometry, k.Sub, k.Surface, k.Casts, 0.f, first, k.Count});
            k.Cursor = first;
            first += k.Count;
        }
        instances.resize(first);
        for (uint32_t i : Visible) {
            const Item& it = Items[i];
            instances[Keys[it.Key].Cursor++] = {*it.Model, it.Color};
        }
        for (uint32_t key : UsedKeys) Keys[key].Count = 0;
    }
};

RenderService::RenderService() : _scratch(std::make_unique<FrameScratch>()) {}
RenderService::~RenderService() = default;

RenderService& RenderService::Instance() {
    return Engine::Current().GetOrAddService<RenderService>();
}

RenderService* RenderService::Find() {
    return Engine::HasCurrent() ? Engine::Current().FindService<RenderService>() : nullptr;
}

bool RenderService::StartGpu(std::string& error) {
    auto gpu = std::make_unique<GlRenderer>();
    if (!gpu->Start(error)) return false;
    _gpu = std::move(gpu);
    return true;
}

void RenderService::StopGpu() {
    _gpu.reset();
}

void RenderService::Shutdown() {}

PixelImage RenderService::ReadPixels() const {
    return _gpu ? _gpu->ReadPixels(_framebufferSize) : PixelImage{};
}

template <class T>
void RenderService::AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RenderService::RemoveFrom(std::vector<T*>& list, T& item) {
    // Order matters for cameras and for stable draw order, so erase rather than swap.
    auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

void RenderService::Add(MeshRenderer& r) {
    if (r._renderSlot >= 0) return;
    r._renderSlot = static_cast<int32_t>(_meshRenderers.size());
    _meshRenderers.push_back(&r);
}
void RenderService::Remove(MeshRenderer& r) {
    // Many renderers: each knows its slot, and swap-remove keeps this constant time; their order
    // does not matter after batching.
    if (r._renderSlot < 0) return;
    const auto slot = static_cast<size_t>(r._renderSlot);
    _meshRenderers[slot] = _meshRenderers.back();
    _meshRenderers[slot]->_renderSlot = static_cast<int32_t>(slot);
    _meshRenderers.pop_back();
    r._renderSlot = -1;
}
void RenderService::Add(Camera& c) {
    AddTo(_cameras, c);
    _mainViewFrame = -1;
}
void RenderService::Remove(Camera& c) {
    RemoveFrom(_cameras, c);
    _mainViewFrame = -1;
}

bool RenderService::MainViewSees(Vec3 centre, float radius) {
    const int64_t frame = Time::FrameCount();
    if (frame != _mainViewFrame) {
        _mainViewFrame = frame;
        const Camera* main = Camera::Main();
        _hasMainView = main != nullptr;
        if (main) _mainView = Frustum(main->ProjectionMatrix() * main->ViewMatrix());
    }
    return !_hasMainView || _mainView.Sees(centre, radius);
}
void RenderService::Add(Light& l) {
    AddTo(_lights, l);
}
void RenderService::Remove(Light& l) {
    RemoveFrom(_lights, l);
}
void RenderService::Add(SpriteRenderer& s) {
    AddTo(_sprites, s);
}
void RenderService::Remove(SpriteRenderer& s) {
    RemoveFrom(_sprites, s);
}
void RenderService::Add(TextMesh& t) {
    AddTo(_texts, t);
}
void RenderService::Remove(TextMesh& t) {
    RemoveFrom(_texts, t);
}
void RenderService::Add(TrailRenderer& t) {
    AddTo(_trails, t);
}
void RenderService::Remove(TrailRenderer& t) {
    RemoveFrom(_trails, t);
}
void RenderService::TrailMade() {
    KeepRoom(_trails, ++_trailsMade);
}
void RenderService::TrailGone() {
    if (_trailsMade > 0) --_trailsMade;
}
void RenderService::Add(ParticleDrawSource& p) {
    AddTo(_particles, p);
}
void RenderService::Remove(ParticleDrawSource& p) {
    RemoveFrom(_particles, p);
}

const std::vector<Camera*>& RenderService::Cameras() const {
    // Only enabled cameras are listed (they leave on disable). An insertion sort keeps equal depths
    // in enabling order, costs nothing on the already sorted list and allocates nothing.
    for (size_t i = 1; i < _cameras.size(); ++i) {
        Camera* c = _cameras[i];
        size_t j = i;
        for (; j > 0 && _cameras[j - 1]->Depth() > c->Depth(); --j) _cameras[j] = _cameras[j - 1];
        _cameras[j] = c;
    }
    return _cameras;
}

Light* RenderService::MainLight() const {
    for (Light* l : _lights)
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

Material& RenderService::Adopt(std::unique_ptr<Material> material) {
    _ownedMaterials.push_back(std::move(material));
    return *_ownedMaterials.back();
}

// The queue keeps its items (and their strings' storage) from frame to frame; only the count resets.
RenderService::ScreenItem& RenderService::NextScreenItem() {
    if (_screenItemCount == _screenItems.size()) _screenItems.emplace_back();
    return _screenItems[_screenItemCount++];
}

void RenderService::DrawScreenQuad(Vec4 pixelRect, Rgba color, std::string_view texture, Vec4 uv) {
    ScreenItem& item = NextScreenItem();
    item.Rect = pixelRect;
    item.Color = color;
    item.Texture.assign(texture);
    item.Uv = uv;
    item.Text.clear();
    item.IsText = false;
    item.Height = 0;
    item.HasCorners = false;
}

void RenderService::DrawScreenQuadCorners(const std::array<Vec2, 4>& corners, Rgba color, std::string_view texture,
                                          Vec4 uv) {
    DrawScreenQuad(Vec4{0.f}, color, texture, uv);
    ScreenItem& item = _screenItems[_screenItemCount - 1];
    item.HasCorners = true;
    item.Corners = corners;
}

void RenderService::DrawScreenText(std::string_view text, Vec2 position, float height, Rgba color) {
    ScreenItem& item = NextScreenItem();
    item.Rect = {position.x, position.y, 0, 0};
    item.Color = color;
    item.Texture.clear();
    item.Uv = {};
    item.Text.assign(text);
    item.IsText = true;
    item.Height = height;
    item.HasCorners = false;
}

const RenderFrame& RenderService::BuildFrame() {
    // Interpolating bodies are gathered between their last two physics steps, and put back after.
    struct InterpolatedPoses {
        PhysicsWorld* Physics = Engine::Current().FindService<PhysicsWorld>();
        InterpolatedPoses() {
            if (Physics) Physics->BeginInterpolatedPoses();
        }
        ~InterpolatedPoses() {
            if (Physics) Physics->EndInterpolatedPoses();
        }
        InterpolatedPoses(const InterpolatedPoses&) = delete;
        InterpolatedPoses& operator=(const InterpolatedPoses&) = delete;
    } interpolated;
    FrameScratch& sc = *_scratch;
    RenderFrame& frame = sc.Frame;
    ++sc.FrameNumber;
    frame.FramebufferSize = _framebufferSize;
    frame.Light = {};
    frame.Instances.clear();
    frame.ShadowCasters.clear();
    const std::vector<Camera*>& cameras = Cameras();

    // Every drawn submesh with its batch key (surface, mesh, submesh) and world bounds; each camera
    // and the shadow pass then keep what they see.
    if (sc.Keys.size() > 4096) {
        // Keys of meshes and materials long gone pile up over a long session: start afresh.
        sc.KeyIndex.clear();
        sc.Keys.clear();
    }
    sc.Items.clear();
    for (MeshRenderer* r : _meshRenderers) {
        if (!r->IsActiveAndEnabled()) continue;
        MeshFilter* filter = r->Filter();
        if (!filter) continue;
        std::shared_ptr<const Mesh> mesh;
        try {
            mesh = filter->SharedMesh();
        } catch (const std::exception& e) {
            Log::Error("RenderService: {}: {}; drawing nothing for it", r->Path(), e.what());
            filter->SetSharedMesh(std::make_shared<Mesh>("Missing"));
            continue;
        }
        if (!mesh || mesh->Indices().empty()) continue;
        const Mat4& model = r->GetTransform().LocalToWorld();
        const Vec3 localCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
        const float localRadius = glm::length(mesh->BoundsMax() - localCentre);
        const float scaleSq =
            std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                      glm::dot(Vec3(model[2]), Vec3(model[2]))});
        const Vec3 centre = Vec3(model * Vec4(localCentre, 1.f));
        const float radius = localRadius * std::sqrt(scaleSq);
        const uint32_t layerBit = Layers::MaskOf(r->GetObject().Layer());
        for (int sub = 0; sub < mesh->SubmeshCount(); ++sub) {
            size_t slot = std::min<size_t>(size_t(sub), r->MaterialCount() ? r->MaterialCount() - 1 : 0);
            const Material* m = r->DrawnMaterial(slot);
            if (!m) continue;
            auto [it, fresh] = sc.KeyIndex.try_emplace({m->Surface(), mesh->Id(), sub}, uint32_t(sc.Keys.size()));
            if (fresh) sc.Keys.emplace_back();
            FrameScratch::KeyInfo& k = sc.Keys[it->second];
            if (k.Frame != sc.FrameNumber) {
                k.Frame = sc.FrameNumber;
                if (k.Geometry != mesh) k.Geometry = mesh;
                k.Sub = sub;
                k.Surface = m;
            }
            sc.Items.push_back({it->second, &model, m->Color(), centre, radius, layerBit,
                                r->CastShadows() && m->CastShadows(), m->IsTransparent()});
        }
    }

    // Room for everything to be seen by every pass, so that what comes into view allocates nothing.
    sc.Visible.reserve(sc.Items.size());
    sc.UsedKeys.reserve(sc.Keys.size());
    frame.Instances.reserve(sc.Items.size() * (cameras.size() + 1));

    // Light and its shadow frustum around the region the first camera looks at.
    if (Light* light = MainLight()) {
        LightData& l = frame.Light;
        l.Present = true;
        l.Direction = light->Direction();
        l.Color = light->Color();
        l.Intensity = light->Intensity();
        l.Ambient = light->AmbientColor();
        // The shadow map covers the main camera's view (not a UI camera's that happens to draw first).
        Camera* viewer = Camera::Main();
        l.Shadows = light->Shadows() && viewer != nullptr;
        l.ShadowStrength = light->ShadowStrength();
        l.ShadowMapSize = ShadowMapSize;
        if (l.Shadows) {
            const Transform& ct = viewer->GetTransform();
            const float radius = light->ShadowDistance() * 0.5f;
            Vec3 centre = ct.Position() + ct.Forward() * radius;
            const Vec3 up = std::abs(l.Direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            // The box moves in whole texels across the light's view, so that shadow edges stay
            // put while the camera glides instead of shimmering.
            const Mat4 turn = glm::lookAt(Vec3{0.f}, l.Direction, up);
            const float texel = 2.f * radius / float(ShadowMapSize);
            Vec3 inLight = Vec3(turn * Vec4(centre, 1.f));
            inLight.x = std::floor(inLight.x / texel) * texel;
            inLight.y = std::floor(inLight.y / texel) * texel;
            centre = Vec3(glm::inverse(turn) * Vec4(inLight, 1.f));
            const Mat4 view = glm::lookAt(centre - l.Direction * radius * 2.f, centre, up);
            const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.f);
            l.ViewProjection = proj * view;
            // Only what lies inside the shadow map's box and on the layers the viewer draws can
            // throw a shadow into it.
            sc.EmitBatches(Frustum(l.ViewProjection), viewer->CullingMask(), true, frame.ShadowCasters,
                           frame.ShadowCasters);
        }
    } else {
        frame.Light.Ambient = Rgba::White();
    }

    // The wireframe pass: lines emitted this frame plus the physics and navigation debug views
    // (read from those services only when they exist; none is made for drawing).
    std::vector<ColorVertex>& debugVertices = sc.DebugVertices;
    debugVertices.clear();
    if (DebugLines* lines = Engine::Current().FindService<DebugLines>(); lines && lines->IsEnabled()) {
        for (const DebugLines::Segment& s : lines->Segments())
            debugVertices.insert(debugVertices.end(), {{s.A, {0, 0}, s.Color}, {s.B, {0, 0}, s.Color}});
        std::vector<DebugLine>& views = sc.DebugViews;
        views.clear();
        if (auto* physics = Engine::Current().FindService<PhysicsWorld>()) physics->CollectDebugLines(views);
        if (auto* nav = Engine::Current().FindService<NavSurface>()) nav->CollectDebugLines(views);
        for (const DebugLine& l : views)
            debugVertices.insert(debugVertices.end(), {{l.From, {0, 0}, l.Color}, {l.To, {0, 0}, l.Color}});
    }

    const double now = Time::GameTime();
    // Passes are kept from frame to frame with their storage.
    size_t passCount = 0;
    for (Camera* cam : cameras) {
        if (!cam->IsActiveAndEnabled()) continue;
        if (passCount == frame.Cameras.size()) frame.Cameras.emplace_back();
        CameraPass& pass = frame.Cameras[passCount++];
        pass.View = cam->ViewMatrix();
        pass.Projection = cam->ProjectionMatrix();
        pass.PixelRect = cam->PixelRect();
        pass.Clear = cam->BackgroundColor();
        pass.Opaque.clear();
        pass.Transparent.clear();
        const uint32_t layers = cam->CullingMask();
        auto drawn = [layers](const Component& c) { return (Layers::MaskOf(c.GetObject().Layer()) & layers) != 0; };
        const Transform& ct = cam->GetTransform();
        const Vec3 camPos = ct.Position(), camRight = ct.Right(), camUp = ct.Up();
        sc.EmitBatches(Frustum(pass.Projection * pass.View), layers, false, pass.Opaque, pass.Transparent, &camPos);
        for (MeshBatch& b : pass.Transparent)
            b.SortDistance = Distance(Vec3(frame.Instances[b.FirstInstance].Model[3]), camPos);
        // Far to near; equal distances keep the renderers' order (std::sort needs no buffer).
        std::sort(pass.Transparent.begin(), pass.Transparent.end(), [](const MeshBatch& a, const MeshBatch& b) {
            return a.SortDistance != b.SortDistance ? a.SortDistance > b.SortDistance
                                                    : a.FirstInstance < b.FirstInstance;
        });
        ImmediateList immediate(pass.Immediate);

        for (SpriteRenderer* s : _sprites) {
            if (!s->IsActiveAndEnabled() || !drawn(*s)) continue;
            const Transform& t = s->GetTransform();
            Vec2 h = s->Size() * 0.5f;
            Vec3 p[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({h.x, -h.y, 0}),
                         t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({-h.x, h.y, 0})};
            PushQuad(BatchFor(immediate, s->Sprite(), BlendMode::Alpha, !s->Overlay(), false).Vertices, p, {0, 0, 1, 1},
                     s->Color());
        }
        for (TrailRenderer* trail : _trails) {
            if (!trail->IsActiveAndEnabled() || trail->Points().size() < 2 || !drawn(*trail)) continue;
            auto& out = BatchFor(immediate, "", BlendMode::Alpha, true, false).Vertices;
            const auto& pts = trail->Points();
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                auto edge = [&](size_t k) {
                    Vec3 along = pts[std::min(k + 1, pts.size() - 1)].Position - pts[k > 0 ? k - 1 : 0].Position;
                    Vec3 side = Normalize(Cross(along, camPos - pts[k].Position));
                    float life = trail->Time() > 0 ? float(1.0 - (now - pts[k].Time) / trail->Time()) : 1.f;
                    life = Clamp01(life);
                    return std::pair{side * (trail->Width() * 0.5f * life), life};
                };
                auto [s0, l0] = edge(i);
                auto [s1, l1] = edge(i + 1);
                Rgba c0 = trail->Color(), c1 = trail->Color();
                c0.a *= l0;
                c1.a *= l1;
                Vec3 a = pts[i].Position, b = pts[i + 1].Position;
                out.insert(out.end(), {{a - s0, {0, 0}, c0},
                                       {b - s1, {1, 0}, c1},
                                       {b + s1, {1, 1}, c1},
                                       {a - s0, {0, 0}, c0},
                                       {b + s1, {1, 1}, c1},
                                       {a + s0, {0, 1}, c0}});
            }
        }
        for (ParticleDrawSource* ps : _particles) {
            if (!(Layers::MaskOf(ps->DrawLayer()) & layers)) continue;
            std::string_view tex = ps->DrawTexture();
            if (tex.empty()) tex = DotTextureName;
            auto& out =
                BatchFor(immediate, tex, ps->DrawAdditive() ? BlendMode::Additive : BlendMode::Alpha, true, false)
                    .Vertices;
            for (const ParticleQuad& q : ps->DrawParticles()) {
                float c = std::cos(Radians(q.Rotation)) * q.Size * 0.5f,
                      s = std::sin(Radians(q.Rotation)) * q.Size * 0.5f;
                Vec3 r = camRight * c + camUp * s, u = camUp * c - camRight * s;
                Vec3 p[4] = {q.Position - r - u, q.Position + r - u, q.Position + r + u, q.Position - r + u};
                PushQuad(out, p, {0, 0, 1, 1}, q.Color);
            }
        }
        for (TextMesh* text : _texts) {
            if (!text->IsActiveAndEnabled() || text->Text().empty() || !drawn(*text)) continue;
            const Transform& t = text->GetTransform();
            Vec3 scale = t.LossyScale();
            const bool billboard = text->FacesCamera();
            const Vec3 right = billboard ? camRight * std::fabs(scale.x) : t.Right() * scale.x;
            const Vec3 up = billboard ? camUp * std::fabs(scale.y) : t.Up() * scale.y;
            PushText(BatchFor(immediate, FontTextureName, BlendMode::Alpha, true, false).Vertices, sc.Glyphs,
                     text->Text(), t.Position(), right, up, text->CharacterSize(), text->Anchor(), text->Color(), true);
        }
        if (!debugVertices.empty()) {
            auto& out = BatchFor(immediate, "", BlendMode::Alpha, false, true).Vertices;
            out.insert(out.end(), debugVertices.begin(), debugVertices.end());
        }
        immediate.Finish();
    }
    frame.Cameras.resize(passCount);

    ImmediateList screen(frame.Screen);
    for (size_t i = 0; i < _screenItemCount; ++i) {
        const ScreenItem& item = _screenItems[i];
        if (item.IsText) {
            PushText(BatchAtEnd(screen, FontTextureName).Vertices, sc.Glyphs, item.Text, {item.Rect.x, item.Rect.y, 0},
                     {1, 0, 0}, {0, 1, 0}, item.Height, TextAnchor::Left, item.Color, false);
        } else {
            Vec4 r = item.Rect;
            Vec3 p[4] = {{r.x, r.y, 0}, {r.x + r.z, r.y, 0}, {r.x + r.z, r.y + r.w, 0}, {r.x, r.y + r.w, 0}};
            if (item.HasCorners)
                for (size_t k = 0; k < 4; ++k) p[k] = {item.Corners[k].x, item.Corners[k].y, 0};
            if (item.Texture.empty()) {
                // Plain panels are drawn through the font atlas's white block, so that a panel and
                // the labels on it are one batch (and one draw call) rather than one each.
                const Vec2 white = Font::Default().WhiteUv();
                PushQuad(BatchAtEnd(screen, FontTextureName).Vertices, p, {white.x, white.y, white.x, white.y},
                         item.Color);
            } else {
                PushQuad(BatchAtEnd(screen, item.Texture).Vertices, p, item.Uv, item.Color);
            }
        }
    }
    screen.Finish();
    // Keys unused this frame let go of their mesh, so that the GPU copy of a dropped mesh can go.
    for (FrameScratch::KeyInfo& k : sc.Keys)
        if (k.Frame != sc.FrameNumber) k.Geometry.reset();
    return frame;
}

void RenderService::Render() {
    if (Engine::Current().Input().KeyWentDown(DebugToggleKey)) {
        DebugLines& lines = DebugLines::Instance();
        lines.SetIsEnabled(!lines.IsEnabled());
    }
    if (_gpu) {
        const auto start = std::chrono::steady_clock::now();
        _stats = _gpu->Draw(BuildFrame());
        _stats.CpuMilliseconds =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    _screenItemCount = 0;
}

}  // namespace Platform
