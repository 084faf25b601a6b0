// GlRenderer: the OpenGL backend of RenderService. Draws a RenderFrame with the context current
// on the calling thread, using only what both OpenGL 3.3 core and OpenGL ES 3.0 offer (instanced
// draws, a depth-texture shadow map, one vertex array per mesh). GL stays inside the .cpp.
#pragma once

#include "platform/render/RenderService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

struct RenderFrame;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Checks the context and makes the shaders and shared buffers; false with a reason when unusable.
    bool Start(std::string& error);
    /// Draws the frame into the default framebuffer; returns the counts of what was drawn.
    RenderStats Draw(const RenderFrame& frame);
    /// Reads the default framebuffer back.
    [[nodiscard]] PixelImage ReadPixels(Vec2Int size) const;

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace Platform
