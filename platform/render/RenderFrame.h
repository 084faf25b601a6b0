// RenderFrame: one frame's drawing, gathered on the CPU by RenderService and drawn by the GPU
// backend. Everything in it is valid only during the RenderService::Render call that made it.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/render/Mesh.h"

#include <memory>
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

/// One material drawing many instances of one submesh (a single instanced draw call).
struct MeshBatch {
    std::shared_ptr<const Mesh> Geometry;
    int Submesh = 0;
    const Material* Surface = nullptr;
    bool CastShadows = true;
    /// Distance of the nearest instance from the camera (transparent batches are drawn far to near).
    float SortDistance = 0.f;
    std::vector<Mat4> Instances;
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
    /// What throws shadows (from the first camera's point of view).
    std::vector<MeshBatch> ShadowCasters;
    std::vector<CameraPass> Cameras;
    /// Screen-space quads and text, in pixels with the origin bottom-left.
    std::vector<ImmediateBatch> Screen;
};

}  // namespace Platform
