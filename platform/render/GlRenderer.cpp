/*
 * Turns a RenderFrame into OpenGL calls, keeping GPU copies of meshes and textures between frames.
 * Start must succeed before Draw, since it makes the three shader programs and the buffers the
 * draws share. Draw uploads the frame's instances and immediate vertices first, then renders the
 * shadow map, then the cameras' opaque, transparent and immediate batches, and last the screen
 * batches. Meshes and textures are uploaded the first time a batch needs them. GL state is shared
 * by these steps, so they set what they need or put back what later ones expect.
 */
#include "platform/render/GlRenderer.h"

#include "platform/content/AssetStore.h"
#include "platform/log/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace Platform {
namespace {

// Shader bodies shared by GLSL 3.30 core and GLSL ES 3.00; the version line is chosen at start.
constexpr const char* LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uTexOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = mat3(transpose(inverse(aModel))) * aNormal;
    vUv = aUv + uTexOffset;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* LitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform int uLit;
uniform int uTextured;
uniform int uShadows;
out vec4 fragColor;
float Shadow(float ndl) {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    // One hardware-filtered tap: it compares the 2 x 2 nearest texels and blends the results, which
    // softens the edge by a texel. On the software renderer the fragment work is the frame, and
    // each further tap cost about a tenth of it.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
    // Untextured surfaces (most of them) skip the texture fetch.
    vec4 base = vColor;
    if (uTextured == 1) base *= texture(uMainTex, vUv);
    if (uLit == 0) { fragColor = base; return; }
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDirection), 0.0);
    float shadow = (uShadows == 1 && ndl > 0.0) ? Shadow(ndl) : 1.0;
    float light = ndl * mix(1.0, shadow, uShadowStrength);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * light), base.a);
}
)";

// Reads the same locations as the lit shader, position at 0 and the model matrix at 3 to 6, so the
// shadow pass can draw from the same vertex arrays.
constexpr const char* DepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

constexpr const char* DepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr const char* ColorVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); }
)";

constexpr const char* ColorFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() { fragColor = texture(uMainTex, vUv) * vColor; }
)";

// The GPU copy of one mesh. It has no destructor, so whoever drops an entry must delete the three
// GL names first, as SweepMeshes and the renderer's destructor do.
struct GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    uint64_t Version = 0;
    // Weak, so that the cache does not keep a mesh alive; its expiry is what tells SweepMeshes to
    // free the buffers.
    std::weak_ptr<const Mesh> Source;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct Program {
    GLuint Id = 0;
    // Looked up by view, so that a frame's uniform lookups make no strings.
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> Uniforms;
    // Asks GL once per name and remembers the answer, including -1 for a uniform the linked
    // program does not have, which the glUniform calls silently ignore. Locations belong to one
    // linked program, so linking again would make this cache stale.
    GLint U(std::string_view name) {
        auto it = Uniforms.find(name);
        if (it != Uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(Id, std::string(name).c_str());
        Uniforms.emplace(name, loc);
        return loc;
    }
};

// Returns 0 with the log in error on failure; on success the caller owns the shader.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The header goes in front because GLSL wants #version before any other code. On false, error
// holds the reason.
bool Link(Program& p, const std::string& header, const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.Id = glCreateProgram();
    glAttachShader(p.Id, v);
    glAttachShader(p.Id, f);
    glLinkProgram(p.Id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.Id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.Id, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        return false;
    }
    return true;
}

// Leaves the new texture bound to the active unit, so callers choose the unit first. Rows are
// tightly packed at four bytes a pixel, which meets GL's default unpack alignment of 4 at any
// width.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A mipmap filter on a texture with only its base level would make it incomplete, so the
    // filter follows the mipmaps argument.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

}  // namespace

// The GL objects and caches that outlive a call. InstanceCapacity and StreamCapacity count
// elements rather than bytes, and only grow.
struct GlRenderer::State {
    bool Started = false;
    Program Lit, Depth, Color;
    GLuint ShadowFbo = 0, ShadowTexture = 0;
    int ShadowSize = 0;
    GLuint InstanceBuffer = 0;
    size_t InstanceCapacity = 0;
    GLuint StreamVao = 0, StreamVbo = 0;
    size_t StreamCapacity = 0;  // in vertices
    GLint StreamCursor = 0;     // the first vertex of the next immediate batch drawn
    std::unordered_map<uint64_t, GpuMesh> Meshes;
    std::unordered_map<std::string, GLuint> Textures;
    GLuint White = 0;
    RenderStats Stats;

    GLuint TextureFor(const std::string& name);
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    void UploadInstances(const std::vector<MeshInstance>& instances);
    void DrawBatches(const std::vector<MeshBatch>& batches, Program& program, bool setMaterials);
    void UploadImmediate(const RenderFrame& frame, size_t firstCamera);
    void DrawImmediate(const std::vector<ImmediateBatch>& batches, const Mat4& viewProjection);
    void SweepMeshes();
    void SizeShadowMap(int size);
};

// The depth texture is specified again only when the frame asks for another size.
void GlRenderer::State::SizeShadowMap(int size) {
    if (size == ShadowSize) return;
    ShadowSize = size;
    glBindTexture(GL_TEXTURE_2D, ShadowTexture);
    // Respecifying keeps the texture's name, so the framebuffer attachment and the filter settings
    // stay in place.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

// Looks in the cache, then builds the font atlas, the dot or a loaded image. It falls back to
// White when an image cannot be loaded, and caches that too, so a bad name is tried and logged
// once, not every frame.
GLuint GlRenderer::State::TextureFor(const std::string& name) {
    if (name.empty()) return White;
    auto it = Textures.find(name);
    if (it != Textures.end()) return it->second;
    GLuint t = White;
    if (name == FontTextureName) {
        const Font& font = Font::Default();
        std::vector<uint8_t> rgba(font.Atlas().size() * 4);
        for (size_t i = 0; i < font.Atlas().size(); ++i) {
            rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = font.Atlas()[i];
        }
        t = MakeTexture(font.AtlasSize(), font.AtlasSize(), rgba.data(), false);
    } else if (name == DotTextureName) {
        const int n = 32;
        std::vector<uint8_t> rgba(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Texel centres are mapped to -1..1 and alpha falls from the middle to zero at
                // radius 1. Texel (15, 15) has dx = dy = -0.03125, so a is about 0.956 and the
                // byte 243; the corner (0, 0) is 1.37 away and clamps to 0.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
                rgba[(y * n + x) * 4 + 3] = static_cast<uint8_t>(a * 255.f);
            }
        t = MakeTexture(n, n, rgba.data(), true);
    } else {
        // Images are content: the asset store reads and checks them when the content naming them
        // loads; a name no content loaded is read here, once.
        try {
            if (auto* image = dynamic_cast<const Texture*>(&AssetStore::Instance().Load(name)))
                t = MakeTexture(image->Width(), image->Height(), image->Pixels().data(), true);
            else
                Log::Warning("GlRenderer: {} is not an image; drawing it plain white", name);
        } catch (const std::exception& e) {
            Log::Warning("GlRenderer: cannot load texture {} ({}); drawing it plain white", name, e.what());
        }
    }
    Textures.emplace(name, t);
    return t;
}

// Uploads only when the mesh is new here or its version has changed. The returned reference stays
// good while other meshes are added, as unordered_map does not move its elements, but not past a
// sweep that erases it.
GpuMesh& GlRenderer::State::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    GpuMesh& g = Meshes[mesh->Id()];
    if (g.Vao && g.Version == mesh->Version()) return g;
    if (!g.Vao) {
        glGenVertexArrays(1, &g.Vao);
        glGenBuffers(1, &g.Vbo);
        glGenBuffers(1, &g.Ibo);
    }
    g.Source = mesh;
    g.Version = mesh->Version();
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers made below.
    glBindVertexArray(g.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->Vertices().size() * sizeof(Mesh::Vertex)), mesh->Vertices().data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->Indices().size() * sizeof(uint32_t)), mesh->Indices().data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(Mesh::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, Normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, Uv)));
    // Per instance: the model matrix (3..6) and the colour (7).
    for (GLuint k = 0; k < 5; ++k) {
        glEnableVertexAttribArray(3 + k);
        // A divisor of 1 steps the attribute once per instance instead of once per vertex. The
        // pointers are set in DrawBatches, because they depend on the batch's first instance.
        glVertexAttribDivisor(3 + k, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Runs at the start of Draw, before a GpuMesh reference is held. The loop steps forward itself
// only when it keeps an entry, since erase returns the next one.
void GlRenderer::State::SweepMeshes() {
    for (auto it = Meshes.begin(); it != Meshes.end();) {
        if (it->second.Source.expired()) {
            glDeleteVertexArrays(1, &it->second.Vao);
            glDeleteBuffers(1, &it->second.Vbo);
            glDeleteBuffers(1, &it->second.Ibo);
            it = Meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// The frame's instances go up once; every batch of every pass draws a range of them.
void GlRenderer::State::UploadInstances(const std::vector<MeshInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
    // Doubling keeps regrowth rare: with room for 100, 120 instances raise it to 200, while 500 go
    // straight to 500.
    if (instances.size() > InstanceCapacity) InstanceCapacity = std::max(instances.size(), InstanceCapacity * 2);
    // Orphan the old storage so that the driver need not wait for the previous frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(InstanceCapacity * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data());
}

// Draws the batches in list order with the program already in use. The shadow pass turns
// setMaterials off, which skips the material uniforms and textures, so shadow casters add only to
// DrawCalls in the statistics.
void GlRenderer::State::DrawBatches(const std::vector<MeshBatch>& batches, Program& program, bool setMaterials) {
    // Null at the start of each call, so the first material drawn sets its uniforms; following
    // batches with the same material reuse them.
    const Material* current = nullptr;
    constexpr auto stride = GLsizei(sizeof(MeshInstance));
    for (const MeshBatch& b : batches) {
        if (b.InstanceCount == 0) continue;
        GpuMesh& g = MeshFor(b.Geometry);
        glBindVertexArray(g.Vao);
        // MeshFor may have left the mesh's own vertex buffer bound, and glVertexAttribPointer
        // captures whichever buffer is bound now.
        glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
        // Neither GL 3.3 core nor ES 3.0 can start an instanced draw at a given instance, so the
        // pointers move instead: FirstInstance 10 makes the attributes begin ten strides into the
        // buffer.
        const size_t base = size_t(b.FirstInstance) * sizeof(MeshInstance);
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, Model) + k * sizeof(Vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, Color)));
        if (setMaterials && b.Surface != current) {
            current = b.Surface;
            Vec2 off = current->GetTextureOffset("_MainTex");
            glUniform2f(program.U("uTexOffset"), off.x, off.y);
            glUniform1i(program.U("uLit"), current->Lit() ? 1 : 0);
            const std::string& texture = current->TexturePath();
            glUniform1i(program.U("uTextured"), texture.empty() ? 0 : 1);
            // Unit 0 must be active before TextureFor runs, since building a texture binds it; on
            // unit 1 that would displace the shadow map.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
        }
        const Mesh::Submesh& sm = b.Geometry->Submeshes()[size_t(b.Submesh)];
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sm.IndexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(sm.FirstIndex) * sizeof(uint32_t)),
                                GLsizei(b.InstanceCount));
        ++Stats.DrawCalls;
        if (setMaterials) {
            ++Stats.MeshBatches;
            Stats.MeshInstances += int(b.InstanceCount);
            // A submesh of 36 indices drawn for 5 instances counts as 60 triangles.
            Stats.Triangles += int(sm.IndexCount / 3 * b.InstanceCount);
        }
    }
    glBindVertexArray(0);
}

// Every vertex list the frame draws goes up before its first draw call, in the order they are drawn:
// rewriting a buffer that a queued draw still reads makes a software renderer finish everything
// queued so far, which used to happen once per list.
void GlRenderer::State::UploadImmediate(const RenderFrame& frame, size_t firstCamera) {
    // Counting and uploading walk the cameras from firstCamera and then the screen, the same order
    // in which Draw calls DrawImmediate. StreamCursor depends on that match: batches of 6, 0 and
    // 30 vertices are drawn from 0, not at all, and from 6.
    size_t total = 0;
    auto count = [&total](const std::vector<ImmediateBatch>& batches) {
        for (const ImmediateBatch& b : batches) total += b.Vertices.size();
    };
    for (size_t p = firstCamera; p < frame.Cameras.size(); ++p) count(frame.Cameras[p].Immediate);
    count(frame.Screen);
    StreamCursor = 0;
    if (total == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, StreamVbo);
    if (total > StreamCapacity) StreamCapacity = std::max(total, StreamCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(StreamCapacity * sizeof(ColorVertex)), nullptr, GL_STREAM_DRAW);
    size_t at = 0;
    auto upload = [&at](const std::vector<ImmediateBatch>& batches) {
        for (const ImmediateBatch& b : batches) {
            if (b.Vertices.empty()) continue;
            glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(ColorVertex)),
                            GLsizeiptr(b.Vertices.size() * sizeof(ColorVertex)), b.Vertices.data());
            at += b.Vertices.size();
        }
    };
    for (size_t p = firstCamera; p < frame.Cameras.size(); ++p) upload(frame.Cameras[p].Immediate);
    upload(frame.Screen);
}

void GlRenderer::State::DrawImmediate(const std::vector<ImmediateBatch>& batches, const Mat4& viewProjection) {
    if (batches.empty()) return;
    glUseProgram(Color.Id);
    glUniformMatrix4fv(Color.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(Color.U("uMainTex"), 0);
    glBindVertexArray(StreamVao);
    glBindBuffer(GL_ARRAY_BUFFER, StreamVbo);
    // These vertices may be tested against depth but do not write it, so they cannot hide what is
    // drawn after them. With culling off, triangles show from both sides.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const ImmediateBatch& b : batches) {
        if (b.Vertices.empty()) continue;
        if (b.DepthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        if (b.Blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.Texture));
        glDrawArrays(b.Lines ? GL_LINES : GL_TRIANGLES, StreamCursor, GLsizei(b.Vertices.size()));
        StreamCursor += GLint(b.Vertices.size());
        ++Stats.DrawCalls;
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would stop the next camera's depth clear.
    // Culling stays off here; Draw turns it on again before its opaque batches.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

GlRenderer::GlRenderer() : _s(std::make_unique<State>()) {}

GlRenderer::~GlRenderer() {
    if (!_s->Started) return;
    for (auto& [id, g] : _s->Meshes) {
        glDeleteVertexArrays(1, &g.Vao);
        glDeleteBuffers(1, &g.Vbo);
        glDeleteBuffers(1, &g.Ibo);
    }
    // Names that fell back to White share its texture, which is deleted once on its own.
    for (auto& [name, t] : _s->Textures)
        if (t != _s->White) glDeleteTextures(1, &t);
    glDeleteTextures(1, &_s->White);
    glDeleteTextures(1, &_s->ShadowTexture);
    glDeleteFramebuffers(1, &_s->ShadowFbo);
    glDeleteBuffers(1, &_s->InstanceBuffer);
    glDeleteBuffers(1, &_s->StreamVbo);
    glDeleteVertexArrays(1, &_s->StreamVao);
    glDeleteProgram(_s->Lit.Id);
    glDeleteProgram(_s->Depth.Id);
    glDeleteProgram(_s->Color.Id);
}

bool GlRenderer::Start(std::string& error) {
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy gives major times ten plus minor, so 3.3 arrives as 33, and 21 is reported as 2.1.
    const int version = epoxy_gl_version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        error = "the OpenGL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                (desktop ? "; OpenGL 3.3 core is needed" : " (ES); OpenGL ES 3.0 is needed");
        return false;
    }
    const std::string header =
        desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (!Link(_s->Lit, header, LitVertex, LitFragment, error) ||
        !Link(_s->Depth, header, DepthVertex, DepthFragment, error) ||
        !Link(_s->Color, header, ColorVertexShader, ColorFragmentShader, error))
        return false;

    const uint8_t white[4] = {255, 255, 255, 255};
    _s->White = MakeTexture(1, 1, white, false);

    glGenTextures(1, &_s->ShadowTexture);
    // ShadowSize starts at 0, so a nonzero size allocates the storage here and leaves the texture
    // bound for the parameters that follow.
    _s->SizeShadowMap(RenderService::ShadowMapSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Linear filtering together with the comparison mode gives the blended 2 x 2 test the lit
    // shader counts on; without the comparison mode, lookups through sampler2DShadow are
    // undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_s->ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _s->ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _s->ShadowTexture, 0);
    GLenum none = GL_NONE;
    // With only a depth attachment, desktop GL 3.3 needs the draw and read buffers set to none for
    // the framebuffer to be complete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow-map framebuffer is incomplete";
        return false;
    }

    glGenBuffers(1, &_s->InstanceBuffer);
    glGenVertexArrays(1, &_s->StreamVao);
    glGenBuffers(1, &_s->StreamVbo);
    glBindVertexArray(_s->StreamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _s->StreamVbo);
    const auto stride = GLsizei(sizeof(ColorVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ColorVertex, Color)));
    glBindVertexArray(0);
    _s->Started = true;
    return true;
}

RenderStats GlRenderer::Draw(const RenderFrame& frame) {
    State& s = *_s;
    s.Stats = {};
    s.SweepMeshes();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    s.UploadInstances(frame.Instances);
    const size_t firstDrawn = frame.FirstDrawnCamera();
    s.UploadImmediate(frame, firstDrawn);
    // The same flag decides the shadow pass and uShadows, so the shader does not sample a map left
    // from an earlier frame.
    const bool shadows = frame.Light.Present && frame.Light.Shadows && !frame.ShadowCasters.empty();
    if (shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.ShadowFbo);
        s.SizeShadowMap(std::max(1, frame.Light.ShadowMapSize));
        glViewport(0, 0, s.ShadowSize, s.ShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth away from the light, more on slopes, so that lit surfaces do not
        // shadow themselves; it works on top of the shader's bias.
        glPolygonOffset(1.5f, 3.f);
        glUseProgram(s.Depth.Id);
        glUniformMatrix4fv(s.Depth.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.Light.ViewProjection));
        s.DrawBatches(frame.ShadowCasters, s.Depth, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A camera covering the whole screen clears it all at once (a software renderer clears a whole
    // buffer by tiles, a scissored part pixel by pixel), and what any camera before it drew would be
    // cleared away, so those cameras are not drawn.
    if (frame.Cameras.empty() || !frame.CoversFramebuffer(frame.Cameras[firstDrawn])) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, frame.FramebufferSize.x, frame.FramebufferSize.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t p = firstDrawn; p < frame.Cameras.size(); ++p) {
        const CameraPass& pass = frame.Cameras[p];
        const auto x = GLint(pass.PixelRect.x), y = GLint(pass.PixelRect.y);
        const auto w = GLsizei(pass.PixelRect.z), h = GLsizei(pass.PixelRect.w);
        glViewport(x, y, w, h);
        if (frame.CoversFramebuffer(pass)) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // glClear ignores the viewport but obeys the scissor box, so this limits the clear
            // below to the camera's rectangle and keeps what earlier cameras drew outside it.
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        }
        glClearColor(pass.Clear.r, pass.Clear.g, pass.Clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Mat4 viewProjection = pass.Projection * pass.View;

        glUseProgram(s.Lit.Id);
        glUniformMatrix4fv(s.Lit.U("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(s.Lit.U("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.Light.ViewProjection));
        const LightData& l = frame.Light;
        glUniform3f(s.Lit.U("uLightDirection"), l.Direction.x, l.Direction.y, l.Direction.z);
        float li = l.Present ? l.Intensity : 0.f;
        glUniform3f(s.Lit.U("uLightColor"), l.Color.r * li, l.Color.g * li, l.Color.b * li);
        glUniform3f(s.Lit.U("uAmbient"), l.Ambient.r, l.Ambient.g, l.Ambient.b);
        glUniform1f(s.Lit.U("uShadowStrength"), l.ShadowStrength);
        glUniform1i(s.Lit.U("uShadows"), shadows ? 1 : 0);
        glUniform1i(s.Lit.U("uMainTex"), 0);
        // The two samplers must name different units, as GL refuses a draw when samplers of
        // different types share one.
        glUniform1i(s.Lit.U("uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.ShadowTexture);

        // Our world is left-handed (+X right, +Y up, +Z forward), so outward faces wind clockwise on screen.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        s.DrawBatches(pass.Opaque, s.Lit, true);

        if (!pass.Transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces come after the opaque ones and do not write depth, so they
            // blend over what is behind them and do not hide one another.
            glDepthMask(GL_FALSE);
            s.DrawBatches(pass.Transparent, s.Lit, true);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        s.DrawImmediate(pass.Immediate, viewProjection);
    }
    // Otherwise the screen batches would be cut to the last camera's rectangle.
    glDisable(GL_SCISSOR_TEST);

    if (!frame.Screen.empty()) {
        glViewport(0, 0, frame.FramebufferSize.x, frame.FramebufferSize.y);
        // Maps screen vertices given in pixels, with (0, 0) at the bottom left and y upwards; on
        // an 800 x 600 framebuffer (400, 300) lands in the centre.
        Mat4 ortho = glm::ortho(0.f, float(frame.FramebufferSize.x), 0.f, float(frame.FramebufferSize.y), -1.f, 1.f);
        s.DrawImmediate(frame.Screen, ortho);
    }
    return s.Stats;
}

PixelImage GlRenderer::ReadPixels(Vec2Int size) const {
    PixelImage img;
    img.Width = size.x;
    img.Height = size.y;
    // Four bytes per pixel, so 4 x 2 pixels need 32. GL fills rows from the bottom up, so the
    // first row is the lowest.
    img.Pixels.resize(size_t(size.x) * size.y * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
    return img;
}

}  // namespace Platform
