// RenderService: the engine's renderer. Renderers, cameras and lights add themselves while they
// are enabled; at frame step 8 the service gathers them into a frame description (batched by
// material and mesh, sorted, with camera-facing quads for particles and trails, the debug lines
// and the queued screen-space quads) and, when a GPU context has been started, draws it.
// Without a GPU (headless runs) nothing is drawn and no graphics call is made.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Frustum.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Camera;
class Light;
class Material;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;
class TrailRenderer;
class ParticleDrawSource;
struct RenderFrame;
class GlRenderer;

/// Counts of the last drawn frame.
struct RenderStats {
    /// Draw calls issued, shadow pass included.
    int DrawCalls = 0;
    /// Mesh batches (one material, one mesh, many instances) drawn by the cameras.
    int MeshBatches = 0;
    /// Mesh instances drawn by the cameras.
    int MeshInstances = 0;
    int Triangles = 0;
    /// Wall time spent gathering the frame and issuing its graphics calls, in milliseconds (a
    /// software renderer does most of its rasterising later, when the picture is presented).
    float CpuMilliseconds = 0;
};

/// An RGBA8 picture read back from the screen; rows run bottom to top.
struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    /// The pixel at (x, y), origin bottom-left, as 0..1 floats.
    [[nodiscard]] Rgba At(int x, int y) const;
    /// Writes a PNG (top row first, as viewers expect); false with a logged error when it cannot.
    bool SavePng(const std::string& path) const;
};

class RenderService final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Rendering; }
    /// Width and height of the sun's square shadow map in texels.
    static constexpr int ShadowMapSize = 768;
    /// The key that switches the wireframe debug pass on and off.
    static constexpr const char* DebugToggleKey = "F3";

    RenderService();
    ~RenderService() override;

    /// The live engine's renderer, made on first use.
    [[nodiscard]] static RenderService& Instance();
    /// The live engine's renderer, or null when none was made.
    [[nodiscard]] static RenderService* Find();

    // ---- GPU ----
    /// Starts drawing with the OpenGL 3.3 core / GLES 3.0 context current on this thread (made by
    /// the window backend). Returns false, with the reason in `error`, when the context is unusable.
    /// Call StopGpu() before that context goes away.
    bool StartGpu(std::string& error);
    /// Frees every GPU object while the context is still current.
    void StopGpu();
    [[nodiscard]] bool HasGpu() const { return _gpu != nullptr; }
    /// The size of the default framebuffer in pixels (set by the window backend).
    void SetFramebufferSize(Vec2Int size) {
        _framebufferSize = size;
        _mainViewFrame = -1;
    }
    [[nodiscard]] Vec2Int FramebufferSize() const { return _framebufferSize; }
    /// Reads the last drawn frame back (empty without a GPU).
    [[nodiscard]] PixelImage ReadPixels() const;
    [[nodiscard]] const RenderStats& Stats() const { return _stats; }

    // ---- scene ----
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(SpriteRenderer& s);
    void Remove(SpriteRenderer& s);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);
    void Add(TrailRenderer& t);
    void Remove(TrailRenderer& t);
    /// A trail was made or went away: the list of shown trails keeps room for every trail made, so
    /// that showing one made earlier (a wheel set first bought in play) takes no memory then.
    void TrailMade();
    void TrailGone();
    /// Particle systems add themselves while enabled and remove themselves before they go away.
    void Add(ParticleDrawSource& p);
    void Remove(ParticleDrawSource& p);
    /// Enabled cameras in draw order (by depth, then by when they were enabled). The list is the
    /// service's own and changes as cameras are enabled and disabled; it is not copied per call.
    [[nodiscard]] const std::vector<Camera*>& Cameras() const;
    /// The first enabled directional light, or null.
    [[nodiscard]] Light* MainLight() const;
    /// Whether a world sphere (centre, radius in metres) lies at least partly inside the main
    /// camera's view volume, for work that only shows on screen. The view is the camera's placement
    /// at the first question of the frame; true when there is no main camera.
    [[nodiscard]] bool MainViewSees(Vec3 centre, float radius);
    /// Keeps a material made by code alive for the engine's lifetime.
    Material& Adopt(std::unique_ptr<Material> material);

    // ---- screen-space pass (drawn after every camera, origin bottom-left, pixels) ----
    /// Queues a textured quad for this frame's screen pass; `uv` is (u0, v0, u1, v1).
    void DrawScreenQuad(Vec4 pixelRect, Rgba color, std::string_view texture = {}, Vec4 uv = {0, 0, 1, 1});
    /// A quad with free corners in pixels (bottom-left, bottom-right, top-right, top-left of its
    /// texture), for turned UI elements.
    void DrawScreenQuadCorners(const std::array<Vec2, 4>& corners, Rgba color, std::string_view texture = {},
                               Vec4 uv = {0, 0, 1, 1});
    /// Queues a line of text with its baseline starting at `position`; `height` is the capital height in pixels.
    void DrawScreenText(std::string_view text, Vec2 position, float height, Rgba color);

    /// Builds the frame description without drawing it (benchmarks measure this part on its own).
    /// The frame is the service's own, reused (with its storage) by the next call.
    [[nodiscard]] const RenderFrame& BuildFrame();

    void Render() override;
    void Shutdown() override;

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    std::vector<MeshRenderer*> _meshRenderers;
    mutable std::vector<Camera*> _cameras;  // kept in draw order by Cameras()
    std::vector<Light*> _lights;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<TextMesh*> _texts;
    std::vector<TrailRenderer*> _trails;
    size_t _trailsMade = 0;
    std::vector<ParticleDrawSource*> _particles;
    std::vector<std::unique_ptr<Material>> _ownedMaterials;

    struct ScreenItem;
    ScreenItem& NextScreenItem();
    std::vector<ScreenItem> _screenItems;
    size_t _screenItemCount = 0;

    struct FrameScratch;
    std::unique_ptr<FrameScratch> _scratch;

    // The main camera's view volume as it stood at the first MainViewSees of frame _mainViewFrame.
    int64_t _mainViewFrame = -1;
    bool _hasMainView = false;
    Frustum _mainView;

    std::unique_ptr<GlRenderer> _gpu;
    Vec2Int _framebufferSize{540, 960};
    RenderStats _stats;
};

}  // namespace Platform
