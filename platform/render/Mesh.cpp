/*
 * Builds triangle meshes from procedural shapes, from pieces of other meshes and from OBJ text.
 * Every route ends in SetGeometry, which checks the index ranges, stores the lists, works out the
 * bounds and raises the version. The shape builders fill vertex and index lists, the round ones by
 * passing a ring profile to Revolve, and Primitive caches their results behind a mutex. Combine
 * copies submeshes through an index remap, while ParseObj merges equal face corners and fills in
 * missing normals before it sets the geometry.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Platform {
namespace {

// Atomic, so meshes constructed on several threads still get different ids. Counting starts at 1.
std::atomic<uint64_t> g_nextMeshId{1};
constexpr float Pi = 3.14159265358979f;

using VertexList = std::vector<Mesh::Vertex>;
using IndexList = std::vector<uint32_t>;

// Appends four vertices and the triangles (0, 1, 2) and (0, 2, 3), counted from `base`. Both face
// along cross(du, dv), so the caller must pick edges for which that agrees with `normal`. Quads
// share no vertices, which lets neighbouring faces keep their own flat normal and their own 0 to 1
// texture range.
void AddQuad(VertexList& v, IndexList& idx, Vec3 origin, Vec3 du, Vec3 dv, Vec3 normal) {
    auto base = static_cast<uint32_t>(v.size());
    v.push_back({origin, normal, {0, 0}});
    v.push_back({origin + du, normal, {1, 0}});
    v.push_back({origin + du + dv, normal, {1, 1}});
    v.push_back({origin + dv, normal, {0, 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Six separate quads give 24 vertices and 36 indices; a cube sharing its 8 corners could not hold
// three normals at each.
std::shared_ptr<Mesh> MakeBox() {
    VertexList v;
    IndexList i;
    const float h = 0.5f;
    // Each face: origin, two edges (counter-clockwise seen from outside), outward normal.
    AddQuad(v, i, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    AddQuad(v, i, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    AddQuad(v, i, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddQuad(v, i, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    AddQuad(v, i, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    AddQuad(v, i, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    auto m = std::make_shared<Mesh>("Box");
    m->SetGeometry(std::move(v), std::move(i));
    return m;
}

std::shared_ptr<Mesh> MakePlane() {
    VertexList v;
    IndexList i;
    const int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) v.push_back({{x - 5.f, 0, z - 5.f}, {0, 1, 0}, {x / float(n), z / float(n)}});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // A row holds n + 1 = 11 vertices, so the cell x = 0, z = 1 gets a = 11, b = 12, c =
            // 22, d = 23. Going a, c, d steps along +Z before +X, which makes the triangles face
            // +Y.
            uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            i.insert(i.end(), {a, c, d, a, d, b});
        }
    auto m = std::make_shared<Mesh>("Plane");
    m->SetGeometry(std::move(v), std::move(i));
    return m;
}

// A surface of revolution around Y: `profile` gives (radius, y, normal radial part, normal y) per ring.
std::shared_ptr<Mesh> Revolve(const std::string& name, const std::vector<std::array<float, 4>>& profile, int segments) {
    VertexList v;
    IndexList i;
    // The texture's v coordinate divides by rings - 1, so a profile needs at least two rings.
    const auto rings = static_cast<uint32_t>(profile.size());
    for (uint32_t r = 0; r < rings; ++r) {
        // Runs up to and including `segments`: the last column repeats the first one's position
        // but has u = 1 instead of 0, so the texture does not run backwards across the closing
        // segment. With 24 segments a ring has 25 vertices.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Pi * float(s) / float(segments);
            float c = std::cos(a), sn = std::sin(a);
            const auto& p = profile[r];
            // Normalised because a profile may give a mere direction, as the cone's (1, 0.5) does.
            Vec3 normal = Normalize(Vec3{p[2] * sn, p[3], p[2] * c});
            v.push_back(
                {{p[0] * sn, p[1], p[0] * c}, normal, {float(s) / float(segments), float(r) / float(rings - 1)}});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments) + 1;
    // Joins each ring to the next. Where a ring has radius 0, or two rings coincide to change the
    // normal at an edge, some triangles have no area; they stay in the list, which keeps the
    // stride arithmetic uniform.
    for (uint32_t r = 0; r + 1 < rings; ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Rings go bottom to top; wind counter-clockwise seen from outside.
            i.insert(i.end(), {a, b, d, a, d, c});
        }
    auto m = std::make_shared<Mesh>(name);
    m->SetGeometry(std::move(v), std::move(i));
    return m;
}

std::shared_ptr<Mesh> MakeSphere() {
    std::vector<std::array<float, 4>> profile;
    const int stacks = 16;
    for (int k = 0; k <= stacks; ++k) {
        // Climbs from -90 to 90 degrees: k = 0 is the bottom pole at y = -0.5, k = 8 the equator
        // with radius 0.5, k = 16 the top pole.
        float phi = -Pi / 2 + Pi * float(k) / float(stacks);
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve("Sphere", profile, 24);
}

// Both loops emit a ring at phi = 0, the first at y = -0.5 and the second at y = 0.5. Revolve
// joins these two neighbours, and that band is the straight wall, so the side needs no rings of
// its own.
std::shared_ptr<Mesh> MakeCapsule() {
    std::vector<std::array<float, 4>> profile;
    const int half = 8;
    for (int k = 0; k <= half; ++k) {  // bottom cap
        float phi = -Pi / 2 + (Pi / 2) * float(k) / float(half);
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    for (int k = 0; k <= half; ++k) {  // top cap
        float phi = (Pi / 2) * float(k) / float(half);
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    return Revolve("Capsule", profile, 24);
}

// The rim rings appear twice, once with the cap normal and once with the side normal, which keeps
// the edge hard instead of shading across it.
std::shared_ptr<Mesh> MakeCylinder() {
    // Side rings with radial normals, then flat caps as rings that share their centre.
    return Revolve("Cylinder",
                   {{0.f, -1.f, 0, -1},
                    {0.5f, -1.f, 0, -1},
                    {0.5f, -1.f, 1, 0},
                    {0.5f, 1.f, 1, 0},
                    {0.5f, 1.f, 0, 1},
                    {0.f, 1.f, 0, 1}},
                   24);
}

std::shared_ptr<Mesh> MakeCone() {
    const float slope = 0.5f;  // base radius over height, for the side normal
    // The side runs from (0.5, 0) to (0, 1), a direction of (-0.5, 1), and (1, 0.5) is
    // perpendicular to it. The tip is a whole ring of radius 0, so each column keeps its own
    // normal there.
    return Revolve("Cone", {{0.f, 0.f, 0, -1}, {0.5f, 0.f, 0, -1}, {0.5f, 0.f, 1, slope}, {0.f, 1.f, 1, slope}}, 24);
}

// Reads the next whitespace-separated word of a line.
std::string_view NextWord(std::string_view& line) {
    // A carriage return counts as a blank, so lines ending in CR LF give the same words. The
    // caller's `line` is shortened past the word returned, and an empty result means the line is
    // used up.
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        line = {};
        return {};
    }
    size_t e = line.find_first_of(" \t\r", b);
    std::string_view w = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    line = e == std::string_view::npos ? std::string_view{} : line.substr(e);
    return w;
}

// Only finite numbers: "nan" or "inf" in a file would reach bounds, normals and colliders.
bool ParseFloat(std::string_view w, float& out) {
    // The whole word must be consumed: "1.5x" stops at the x and fails. An empty word fails too,
    // which is how ParseObj notices missing coordinates.
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size() && std::isfinite(out);
}

bool ParseInt(std::string_view w, long& out) {
    // A number too large for long sets r.ec and is refused like any other bad word.
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(g_nextMeshId++) {}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<Submesh> submeshes) {
    // Both checks run before a member is touched, so a throw leaves the old geometry, bounds and
    // version in place. The sum is taken in 64 bits because 4294967295 + 3 would wrap to 2 in 32
    // bits and pass.
    for (const Submesh& s : submeshes)
        if (uint64_t(s.FirstIndex) + s.IndexCount > indices.size() || s.IndexCount % 3 != 0)
            throw std::invalid_argument("Mesh::SetGeometry: submesh range outside the indices of mesh " + _name);
    for (uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("Mesh::SetGeometry: index " + std::to_string(i) +
                                        " beyond the vertices of mesh " + _name);
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _submeshes = std::move(submeshes);
    _boundsMin = _boundsMax = Vec3{0};
    if (!_vertices.empty()) {
        // Seeded from a real vertex; starting at zero would pull the origin into the bounds of a
        // mesh that lies away from it.
        _boundsMin = _boundsMax = _vertices[0].Position;
        for (const Vertex& v : _vertices) {
            _boundsMin = glm::min(_boundsMin, v.Position);
            _boundsMax = glm::max(_boundsMax, v.Position);
        }
    }
    ++_version;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    // Read before the call, because the order in which arguments are evaluated is not fixed and
    // `indices` may already have been moved from.
    auto count = static_cast<uint32_t>(indices.size());
    SetGeometry(std::move(vertices), std::move(indices), {Submesh{0, count}});
}

std::shared_ptr<Mesh> Mesh::Combine(std::span<const MeshCombinePart> parts, std::string name) {
    VertexList vertices;
    IndexList indices;
    std::vector<uint32_t> remap;
    for (const MeshCombinePart& part : parts) {
        if (!part.Source || part.SubmeshIndex < 0 || part.SubmeshIndex >= part.Source->SubmeshCount()) continue;
        const Mesh& src = *part.Source;
        const Submesh& sm = src._submeshes[size_t(part.SubmeshIndex)];
        // The inverse transpose keeps normals perpendicular under uneven scaling: with a scale of
        // (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0).
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(part.Transform)));
        const bool mirrored = glm::determinant(Mat3(part.Transform)) < 0;
        // UINT32_MAX marks a source vertex not copied yet. The table is reset for each part, since
        // the same source placed twice needs two sets of vertices.
        remap.assign(src._vertices.size(), UINT32_MAX);
        for (uint32_t k = 0; k < sm.IndexCount; ++k) {
            // Needs no range check here: SetGeometry has already verified the source's submesh
            // ranges and indices, and that IndexCount is a multiple of 3.
            uint32_t i = src._indices[sm.FirstIndex + k];
            if (remap[i] == UINT32_MAX) {
                remap[i] = static_cast<uint32_t>(vertices.size());
                const Vertex& v = src._vertices[i];
                vertices.push_back(
                    {TransformPoint(part.Transform, v.Position), Normalize(normalMatrix * v.Normal), v.Uv});
            }
        }
        for (uint32_t k = 0; k < sm.IndexCount; k += 3) {
            uint32_t a = remap[src._indices[sm.FirstIndex + k]], b = remap[src._indices[sm.FirstIndex + k + 1]],
                     c = remap[src._indices[sm.FirstIndex + k + 2]];
            // A negative determinant turns triangles inside out; swapping two corners turns them
            // back.
            if (mirrored) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    // If every part was skipped, this gives an empty mesh with one submesh of no indices.
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    return mesh;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveShape shape) {
    static std::mutex mutex;
    static std::map<PrimitiveShape, std::shared_ptr<const Mesh>> cache;
    if (shape == PrimitiveShape::None) return nullptr;
    // Held while the shape is built, so threads asking for the same shape at once share one mesh.
    // The cache keeps its own reference after callers drop theirs.
    std::lock_guard lock(mutex);
    auto& slot = cache[shape];
    if (!slot) {
        switch (shape) {
            case PrimitiveShape::Box:
                slot = MakeBox();
                break;
            case PrimitiveShape::Sphere:
                slot = MakeSphere();
                break;
            case PrimitiveShape::Capsule:
                slot = MakeCapsule();
                break;
            case PrimitiveShape::Cylinder:
                slot = MakeCylinder();
                break;
            case PrimitiveShape::Plane:
                slot = MakePlane();
                break;
            case PrimitiveShape::Cone:
                slot = MakeCone();
                break;
            case PrimitiveShape::None:
                break;
        }
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, const std::string& sourceName) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    VertexList vertices;
    IndexList indices;
    std::vector<Submesh> submeshes;
    std::map<std::array<long, 3>, uint32_t> known;  // (v, vt, vn) -> vertex, so shared corners stay shared
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error("Mesh::ParseObj: " + sourceName + " line " + std::to_string(lineNumber) + ": " + what);
    };
    // Turns an OBJ index into a zero-based one. With 4 entries, 1 gives 0 and -1 gives 3, while 0
    // and 5 fail. `count` is what has been read so far, so a face can refer only to entries above
    // it.
    auto resolve = [&](long i, size_t count) -> long {
        long r = i < 0 ? long(count) + i : i - 1;
        if (r < 0 || r >= long(count)) fail("index " + std::to_string(i) + " out of range");
        return r;
    };
    while (!text.empty()) {
        ++lineNumber;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        std::string_view key = NextWord(line);
        if (key.empty() || key[0] == '#') continue;
        if (key == "v" || key == "vn" || key == "vt") {
            float c[3] = {0, 0, 0};
            int n = key == "vt" ? 2 : 3;
            for (int k = 0; k < n; ++k)
                if (!ParseFloat(NextWord(line), c[k]))
                    fail("expected " + std::to_string(n) + " finite numbers after " + std::string(key));
            if (key == "v")
                positions.push_back({c[0], c[1], c[2]});
            else if (key == "vn")
                normals.push_back({c[0], c[1], c[2]});
            else
                uvs.push_back({c[0], c[1]});
        } else if (key == "f") {
            std::vector<uint32_t> corners;
            for (std::string_view w = NextWord(line); !w.empty(); w = NextWord(line)) {
                // -1 stands for a part left out: "3//2" becomes {2, -1, 1} and a plain "3" becomes
                // {2, -1, -1}.
                std::array<long, 3> ref{-1, -1, -1};
                for (int part = 0; part < 3 && !w.empty(); ++part) {
                    size_t slash = w.find('/');
                    std::string_view num = w.substr(0, slash);
                    if (!num.empty()) {
                        long i = 0;
                        if (!ParseInt(num, i)) fail("bad face index '" + std::string(num) + "'");
                        ref[part] = resolve(i, part == 0 ? positions.size() : part == 1 ? uvs.size() : normals.size());
                    }
                    w = slash == std::string_view::npos ? std::string_view{} : w.substr(slash + 1);
                }
                if (ref[0] < 0) fail("face corner without a position");
                // A corner seen before keeps its vertex number. The same position with another
                // texture coordinate or normal is a different key and gets a new vertex.
                auto [it, fresh] = known.try_emplace(ref, static_cast<uint32_t>(vertices.size()));
                if (fresh)
                    vertices.push_back({positions[ref[0]], ref[2] >= 0 ? normals[ref[2]] : Vec3{0},
                                        ref[1] >= 0 ? uvs[ref[1]] : Vec2{0}});
                corners.push_back(it->second);
            }
            if (corners.size() < 3) fail("a face needs three corners");
            if (submeshes.empty()) submeshes.push_back({0, 0});
            // Fans the polygon around its first corner: a quad gives (0, 1, 2) and (0, 2, 3).
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                indices.insert(indices.end(), {corners[0], corners[k], corners[k + 1]});
                submeshes.back().IndexCount += 3;
            }
        } else if (key == "usemtl") {
            // Opens a range only after one that has faces, so a "usemtl" before the first face, or
            // several in a row, add no empty ranges between. Two triangles, "usemtl" and one more
            // triangle give {0, 6} and {6, 3}.
            if (!submeshes.empty() && submeshes.back().IndexCount > 0)
                submeshes.push_back({static_cast<uint32_t>(indices.size()), 0});
        }
    }
    if (indices.empty()) fail("no faces");
    // Corners without authored normals get the area-weighted normal of their faces, summed in
    // double so that neither millimetre triangles (areas below float's normalising threshold) nor
    // huge coordinates (whose products overflow a float) give a zero or non-finite normal.
    std::vector<glm::dvec3> accumulated(vertices.size(), glm::dvec3{0});
    for (size_t k = 0; k < indices.size(); k += 3) {
        glm::dvec3 a = vertices[indices[k]].Position, b = vertices[indices[k + 1]].Position,
                   c = vertices[indices[k + 2]].Position;
        // Left unnormalised: its length is twice the triangle's area, which supplies the
        // weighting.
        glm::dvec3 n = glm::cross(b - a, c - a);
        for (int j = 0; j < 3; ++j) accumulated[indices[k + j]] += n;
    }
    for (size_t k = 0; k < vertices.size(); ++k) {
        // A zero normal is the mark for "not authored" left by the face loop, so an explicit "vn 0
        // 0 0" is filled in as well.
        if (LengthSquared(vertices[k].Normal) != 0) continue;
        const double length = glm::length(accumulated[k]);
        // A vertex whose faces have no area, or whose normals cancel out, keeps the zero normal
        // instead of dividing by zero.
        if (length > 0 && std::isfinite(length)) vertices[k].Normal = Vec3(accumulated[k] / length);
    }
    auto mesh = std::make_shared<Mesh>(sourceName);
    mesh->SetGeometry(std::move(vertices), std::move(indices), std::move(submeshes));
    return mesh;
}

}  // namespace Platform
