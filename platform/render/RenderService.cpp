#include "platform/render/RenderService.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Font.h"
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
};

namespace {

// A quad of two triangles from four corners given counter-clockwise as the viewer sees them.
void PushQuad(std::vector<ColorVertex>& v, const Vec3 (&p)[4], Vec4 uv, Rgba c) {
    const ColorVertex a{p[0], {uv.x, uv.y}, c}, b{p[1], {uv.z, uv.y}, c}, d{p[2], {uv.z, uv.w}, c},
        e{p[3], {uv.x, uv.w}, c};
    v.insert(v.end(), {a, b, d, a, d, e});
}

ImmediateBatch& BatchFor(std::vector<ImmediateBatch>& list, const std::string& texture, BlendMode blend, bool depthTest,
                         bool lines) {
    for (ImmediateBatch& b : list)
        if (b.Texture == texture && b.Blend == blend && b.DepthTest == depthTest && b.Lines == lines) return b;
    list.push_back({texture, blend, depthTest, lines, {}});
    return list.back();
}

// Screen-space batches keep the UI's draw order: only a run of consecutive items with the same
// texture shares a batch, so a label drawn after a panel stays above it (and below the next one).
ImmediateBatch& BatchAtEnd(std::vector<ImmediateBatch>& list, const std::string& texture) {
    if (!list.empty()) {
        ImmediateBatch& last = list.back();
        if (last.Texture == texture && last.Blend == BlendMode::Alpha && !last.DepthTest && !last.Lines) return last;
    }
    list.push_back({texture, BlendMode::Alpha, false, false, {}});
    return list.back();
}

// Text laid out in a plane spanned by `right` and `up` around `origin`; lines split at '\n'.
void PushText(std::vector<ColorVertex>& out, const std::string& text, Vec3 origin, Vec3 right, Vec3 up, float capHeight,
              TextAnchor anchor, Rgba color, bool centreVertically) {
    const Font& font = Font::Default();
    const float scale = capHeight / font.CapHeight();
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (true) {
        size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    const float lineStep = font.LineHeight() * scale;
    // Centre the block of lines on the origin: the first baseline sits above, the rest step down.
    float baseline = centreVertically ? (float(lines.size() - 1) * lineStep - capHeight) * 0.5f : 0.f;
    for (std::string_view line : lines) {
        float width = 0;
        std::vector<Font::Glyph> glyphs = font.Layout(line, width);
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

RenderService::RenderService() = default;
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
    AddTo(_meshRenderers, r);
}
void RenderService::Remove(MeshRenderer& r) {
    // Many renderers: swap-remove keeps this cheap; their order does not matter after batching.
    auto it = std::find(_meshRenderers.begin(), _meshRenderers.end(), &r);
    if (it == _meshRenderers.end()) return;
    *it = _meshRenderers.back();
    _meshRenderers.pop_back();
}
void RenderService::Add(Camera& c) {
    AddTo(_cameras, c);
}
void RenderService::Remove(Camera& c) {
    RemoveFrom(_cameras, c);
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

void RenderService::DrawScreenQuad(Vec4 pixelRect, Rgba color, const std::string& texture, Vec4 uv) {
    _screenItems.push_back({pixelRect, color, texture, uv, {}, false, 0});
}

void RenderService::DrawScreenText(const std::string& text, Vec2 position, float height, Rgba color) {
    _screenItems.push_back({{position.x, position.y, 0, 0}, color, {}, {}, text, true, height});
}

std::unique_ptr<RenderFrame> RenderService::BuildFrame() {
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
    auto frame = std::make_unique<RenderFrame>();
    frame->FramebufferSize = _framebufferSize;
    const std::vector<Camera*>& cameras = Cameras();

    // Opaque mesh batches: one per (material, mesh, submesh), shared by every camera.
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;  // one per instance, sorted per camera
    struct Key {
        const Material* M;
        uint64_t Mesh;
        int Sub;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.M) ^ (std::hash<uint64_t>()(k.Mesh) * 31u) ^ size_t(k.Sub) * 7919u;
        }
    };
    std::unordered_map<Key, size_t, KeyHash> index;
    index.reserve(64);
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
        for (int sub = 0; sub < mesh->SubmeshCount(); ++sub) {
            size_t slot = std::min<size_t>(size_t(sub), r->MaterialCount() ? r->MaterialCount() - 1 : 0);
            const Material* m = r->DrawnMaterial(slot);
            if (!m) continue;
            bool casts = r->CastShadows() && m->CastShadows();
            if (m->IsTransparent()) {
                transparent.push_back({mesh, sub, m, casts, 0.f, {model}});
                continue;
            }
            Key k{m, mesh->Id(), sub};
            auto [it, fresh] = index.try_emplace(k, opaque.size());
            if (fresh) opaque.push_back({mesh, sub, m, casts, 0.f, {}});
            opaque[it->second].Instances.push_back(model);
            // Batches mix casters and non-casters only when renderers disagree; casting wins.
            opaque[it->second].CastShadows = opaque[it->second].CastShadows || casts;
        }
    }

    // Light and its shadow frustum around the region the first camera looks at.
    if (Light* light = MainLight()) {
        LightData& l = frame->Light;
        l.Present = true;
        l.Direction = light->Direction();
        l.Color = light->Color();
        l.Intensity = light->Intensity();
        l.Ambient = light->AmbientColor();
        l.Shadows = light->Shadows() && !cameras.empty();
        l.ShadowStrength = light->ShadowStrength();
        if (l.Shadows) {
            const Transform& ct = cameras.front()->GetTransform();
            float radius = light->ShadowDistance() * 0.5f;
            Vec3 centre = ct.Position() + ct.Forward() * radius;
            Vec3 up = std::abs(l.Direction.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            Mat4 view = glm::lookAt(centre - l.Direction * radius * 2.f, centre, up);
            Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.f);
            l.ViewProjection = proj * view;
            for (const MeshBatch& b : opaque)
                if (b.CastShadows) frame->ShadowCasters.push_back(b);
            for (const MeshBatch& b : transparent)
                if (b.CastShadows) frame->ShadowCasters.push_back(b);
        }
    } else {
        frame->Light.Ambient = Rgba::White();
    }

    // The wireframe pass: lines emitted this frame plus the physics and navigation debug views
    // (read from those services only when they exist; none is made for drawing).
    std::vector<ColorVertex> debugVertices;
    if (DebugLines* lines = Engine::Current().FindService<DebugLines>(); lines && lines->IsEnabled()) {
        for (const DebugLines::Segment& s : lines->Segments())
            debugVertices.insert(debugVertices.end(), {{s.A, {0, 0}, s.Color}, {s.B, {0, 0}, s.Color}});
        std::vector<DebugLine> views;
        if (auto* physics = Engine::Current().FindService<PhysicsWorld>()) physics->CollectDebugLines(views);
        if (auto* nav = Engine::Current().FindService<NavSurface>()) nav->CollectDebugLines(views);
        for (const DebugLine& l : views)
            debugVertices.insert(debugVertices.end(), {{l.From, {0, 0}, l.Color}, {l.To, {0, 0}, l.Color}});
    }

    const double now = Time::GameTime();
    for (Camera* cam : cameras) {
        CameraPass pass;
        pass.View = cam->ViewMatrix();
        pass.Projection = cam->ProjectionMatrix();
        pass.PixelRect = cam->PixelRect();
        pass.Clear = cam->BackgroundColor();
        pass.Opaque = opaque;
        const Transform& ct = cam->GetTransform();
        const Vec3 camPos = ct.Position(), camRight = ct.Right(), camUp = ct.Up();
        pass.Transparent = transparent;
        for (MeshBatch& b : pass.Transparent) b.SortDistance = Distance(Vec3(b.Instances[0][3]), camPos);
        std::stable_sort(pass.Transparent.begin(), pass.Transparent.end(),
                         [](const MeshBatch& a, const MeshBatch& b) { return a.SortDistance > b.SortDistance; });

        for (SpriteRenderer* s : _sprites) {
            if (!s->IsActiveAndEnabled()) continue;
            const Transform& t = s->GetTransform();
            Vec2 h = s->Size() * 0.5f;
            Vec3 p[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({h.x, -h.y, 0}),
                         t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({-h.x, h.y, 0})};
            PushQuad(BatchFor(pass.Immediate, s->Sprite(), BlendMode::Alpha, !s->Overlay(), false).Vertices, p,
                     {0, 0, 1, 1}, s->Color());
        }
        for (TrailRenderer* trail : _trails) {
            if (!trail->IsActiveAndEnabled() || trail->Points().size() < 2) continue;
            auto& out = BatchFor(pass.Immediate, "", BlendMode::Alpha, true, false).Vertices;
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
            std::string tex = ps->DrawTexture();
            if (tex.empty()) tex = DotTextureName;
            auto& out =
                BatchFor(pass.Immediate, tex, ps->DrawAdditive() ? BlendMode::Additive : BlendMode::Alpha, true, false)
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
            if (!text->IsActiveAndEnabled() || text->Text().empty()) continue;
            const Transform& t = text->GetTransform();
            Vec3 scale = t.LossyScale();
            PushText(BatchFor(pass.Immediate, FontTextureName, BlendMode::Alpha, true, false).Vertices, text->Text(),
                     t.Position(), t.Right() * scale.x, t.Up() * scale.y, text->CharacterSize(), text->Anchor(),
                     text->Color(), true);
        }
        if (!debugVertices.empty()) {
            auto& out = BatchFor(pass.Immediate, "", BlendMode::Alpha, false, true).Vertices;
            out.insert(out.end(), debugVertices.begin(), debugVertices.end());
        }
        frame->Cameras.push_back(std::move(pass));
    }

    for (const ScreenItem& item : _screenItems) {
        if (item.IsText) {
            PushText(BatchAtEnd(frame->Screen, FontTextureName).Vertices, item.Text, {item.Rect.x, item.Rect.y, 0},
                     {1, 0, 0}, {0, 1, 0}, item.Height, TextAnchor::Left, item.Color, false);
        } else {
            Vec4 r = item.Rect;
            Vec3 p[4] = {{r.x, r.y, 0}, {r.x + r.z, r.y, 0}, {r.x + r.z, r.y + r.w, 0}, {r.x, r.y + r.w, 0}};
            PushQuad(BatchAtEnd(frame->Screen, item.Texture).Vertices, p, item.Uv, item.Color);
        }
    }
    return frame;
}

void RenderService::Render() {
    if (Engine::Current().Input().KeyWentDown(DebugToggleKey)) {
        DebugLines& lines = DebugLines::Instance();
        lines.SetIsEnabled(!lines.IsEnabled());
    }
    if (_gpu) {
        std::unique_ptr<RenderFrame> frame = BuildFrame();
        _stats = _gpu->Draw(*frame);
    }
    _screenItems.clear();
}

}  // namespace Platform
