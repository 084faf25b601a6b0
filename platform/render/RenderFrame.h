// RenderFrame: one frame's drawing, gathered on the CPU by RenderService and drawn by the GPU
// backend. The service reuses one frame and its storage from frame to frame, so everything in it
// is valid only until the next BuildFrame.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform {

class Material;

/// A vertex of the camera-facing quads, text, trails, lines and screen quads.
struct ColorVertex {
    Vec3 Position;
    Vec2 Uv;
    Rgba Color;
};

enum class BlendMode { Opaque, Alpha, Additive };

/// Texture names the backend makes itself.
inline constexpr const char* FontTextureName = "@font";
inline constexpr const char* DotTextureName = "@dot";

/// One drawn copy of a submesh: where it is and its colour (the colour of the material the
/// renderer draws, so renderer copies that differ from their base only in colour share a batch).
struct MeshInstance {
    Mat4 Model{1.f};
    Rgba Color = Rgba::White();
};

/// One material drawing many instances of one submesh (a single instanced draw call). The
/// material gives texture, offset and lighting; each instance brings its own colour.
struct MeshBatch {
    std::shared_ptr<const Mesh> Geometry;
    int Submesh = 0;
    const Material* Surface = nullptr;
    bool CastShadows = true;
    /// Distance of the nearest instance from the camera (transparent batches are drawn far to near).
    float SortDistance = 0.f;
    /// The batch's instances: this range of RenderFrame::Instances.
    uint32_t FirstInstance = 0;
    uint32_t InstanceCount = 0;
};

/// Vertices drawn with one texture and one set of states (triangles, or lines when `Lines`).
struct ImmediateBatch {
    std::string Texture;  // "" for plain white
    BlendMode Blend = BlendMode::Alpha;
    bool DepthTest = true;
    bool Lines = false;
    std::vector<ColorVertex> Vertices;
};

struct LightData {
    bool Present = false;
    Vec3 Direction{0, -1, 0};
    Rgba Color = Rgba::White();
    float Intensity = 1.f;
    Rgba Ambient{0.4f, 0.4f, 0.4f, 1.f};
    bool Shadows = false;
    float ShadowStrength = 1.f;
    /// Width and height of the square shadow map in texels.
    int ShadowMapSize = 1024;
    Mat4 ViewProjection{1.f};
};

struct CameraPass {
    Mat4 View{1.f};
    Mat4 Projection{1.f};
    Vec4 PixelRect{0, 0, 1, 1};
    Rgba Clear;
    std::vector<MeshBatch> Opaque;
    std::vector<MeshBatch> Transparent;
    std::vector<ImmediateBatch> Immediate;
};

struct RenderFrame {
    Vec2Int FramebufferSize{1, 1};
    LightData Light;
    /// Every mesh instance of the frame (shadow pass and cameras); batches name ranges of it.
    std::vector<MeshInstance> Instances;
    /// What throws shadows (from the first camera's point of view).
    std::vector<MeshBatch> ShadowCasters;
    std::vector<CameraPass> Cameras;
    /// Screen-space quads and text, in pixels with the origin bottom-left.
    std::vector<ImmediateBatch> Screen;

    /// The instances of a batch.
    [[nodiscard]] std::span<const MeshInstance> InstancesOf(const MeshBatch& batch) const {
        return {Instances.data() + batch.FirstInstance, batch.InstanceCount};
    }
    /// The first camera pass drawn: a pass that covers the whole framebuffer clears away what every
    /// pass before it drew, so those are skipped. 0 when no pass covers it all.
    [[nodiscard]] size_t FirstDrawnCamera() const {
        for (size_t i = Cameras.size(); i-- > 0;)
            if (CoversFramebuffer(Cameras[i])) return i;
        return 0;
    }
    /// True when the pass's pixel rectangle covers the whole framebuffer.
    [[nodiscard]] bool CoversFramebuffer(const CameraPass& pass) const {
        const Vec4 r = pass.PixelRect;
        return r.x <= 0.f && r.y <= 0.f && r.x + r.z >= float(FramebufferSize.x) &&
               r.y + r.w >= float(FramebufferSize.y);
    }
    /// The draw calls the GPU backend issues for this frame (one per non-empty batch).
    [[nodiscard]] int DrawCallCount() const {
        int n = 0;
        auto meshes = [&](const std::vector<MeshBatch>& list) {
            for (const MeshBatch& b : list) n += b.InstanceCount > 0 ? 1 : 0;
        };
        auto immediate = [&](const std::vector<ImmediateBatch>& list) {
            for (const ImmediateBatch& b : list) n += b.Vertices.empty() ? 0 : 1;
        };
        if (Light.Present && Light.Shadows) meshes(ShadowCasters);
        for (size_t i = FirstDrawnCamera(); i < Cameras.size(); ++i) {
            const CameraPass& pass = Cameras[i];
            meshes(pass.Opaque);
            meshes(pass.Transparent);
            immediate(pass.Immediate);
        }
        immediate(Screen);
        return n;
    }
};

}  // namespace Platform
