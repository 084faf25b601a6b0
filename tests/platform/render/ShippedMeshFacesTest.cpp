// The shipped models: no two parts of different materials may put faces in one plane, facing the
// same way and overlapping, where nothing lies against them and they are not the underside on the
// ground. The depth test cannot choose between
// such faces, so the picture shows a flickering grid of both colours (a roller drum's end cap and
// its band's cap did that).
#include "platform/content/ContentRoot.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;

struct Face {
    Vec3 A, B, C, Normal;
    float Plane = 0;  // Normal · A
    int Submesh = 0;
};

using Polygon = std::vector<Vec2>;

float Cross2(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float Area(const Polygon& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

Polygon CounterClockwise(Polygon p) {
    if (Cross2(p[0], p[1], p[2]) < 0) std::reverse(p.begin(), p.end());
    return p;
}

// The part of `subject` inside the convex, counter-clockwise `clip` (Sutherland-Hodgman).
Polygon Clip(Polygon subject, const Polygon& clip) {
    for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        Polygon kept;
        for (size_t j = 0; j < subject.size(); ++j) {
            const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
            const float sp = Cross2(a, b, p), sq = Cross2(a, b, q);
            if (sp >= 0) kept.push_back(p);
            if ((sp >= 0) != (sq >= 0)) kept.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        subject = std::move(kept);
    }
    return subject;
}

// A face laid on the plane's two axes other than the normal's largest.
Polygon Flat(const Face& f) {
    const int drop = std::abs(f.Normal.x) > std::abs(f.Normal.y)
                         ? (std::abs(f.Normal.x) > std::abs(f.Normal.z) ? 0 : 2)
                         : (std::abs(f.Normal.y) > std::abs(f.Normal.z) ? 1 : 2);
    auto flat = [drop](Vec3 v) { return drop == 0 ? Vec2{v.y, v.z} : drop == 1 ? Vec2{v.x, v.z} : Vec2{v.x, v.y}; };
    return CounterClockwise({flat(f.A), flat(f.B), flat(f.C)});
}

std::vector<Face> FacesOf(const Mesh& mesh) {
    std::vector<Face> faces;
    const auto& v = mesh.Vertices();
    const auto& index = mesh.Indices();
    for (int s = 0; s < mesh.SubmeshCount(); ++s) {
        const Mesh::Submesh& range = mesh.Submeshes()[s];
        for (uint32_t i = range.FirstIndex; i + 2 < range.FirstIndex + range.IndexCount; i += 3) {
            Face f{v[index[i]].Position, v[index[i + 1]].Position, v[index[i + 2]].Position, {}, 0, s};
            const Vec3 n = Cross(f.B - f.A, f.C - f.A);
            if (Length(n) < 1e-8f) continue;
            f.Normal = Normalize(n);
            // The underside of a model's lowest level rests on the ground, out of sight.
            if (f.Normal.y < -0.99f && std::abs(f.A.y - mesh.BoundsMin().y) < 1e-3f) continue;
            f.Plane = Dot(f.Normal, f.A);
            faces.push_back(f);
        }
    }
    return faces;
}

bool SamePlane(const Face& a, const Face& b, float facing) {
    return Dot(a.Normal, b.Normal) * facing > 0.9999f && std::abs(a.Plane - b.Plane * facing) < 2e-3f;
}

// The area (m²) where faces of different materials overlap in one plane, facing the same way, and
// no face turned the other way covers them (two solids pressed together hide those faces).
float FightingArea(const std::vector<Face>& faces) {
    float total = 0;
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const Face &a = faces[i], &b = faces[j];
            if (a.Submesh == b.Submesh || !SamePlane(a, b, 1.f)) continue;
            const Polygon overlap = Clip(Flat(a), Flat(b));
            if (overlap.size() < 3 || Area(overlap) < 1e-4f) continue;
            const bool pressed = std::any_of(faces.begin(), faces.end(), [&](const Face& c) {
                return SamePlane(a, c, -1.f) && Area(Clip(overlap, Flat(c))) > Area(overlap) * 0.5f;
            });
            if (!pressed) total += Area(overlap);
        }
    return total;
}

TEST(ShippedMeshFacesTest, NoTwoMaterialsShareAVisiblePlaneInAnyModel) {
    // A drum of two end caps fighting, as the roller's was: found, about 0.36 m² on each end.
    Mesh drum;
    auto square = [](float x, float size, std::vector<Mesh::Vertex>& v) {
        for (Vec3 p : {Vec3{x, -size, -size}, Vec3{x, size, -size}, Vec3{x, size, size}, Vec3{x, -size, size}})
            v.push_back({p, {1, 0, 0}, {0, 0}});
    };
    std::vector<Mesh::Vertex> vertices;
    square(1.5f, 0.3f, vertices);
    square(1.5f, 0.35f, vertices);
    drum.SetGeometry(vertices, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {{0, 6}, {6, 6}});
    EXPECT_NEAR(FightingArea(FacesOf(drum)), 0.36f, 1e-3f);

    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentRoot::Dir() / "meshes")) {
        if (entry.path().extension() != ".obj") continue;
        const std::string name = entry.path().lexically_relative(ContentRoot::Dir()).string();
        const std::shared_ptr<Mesh> mesh = Mesh::ParseObj(ContentRoot::ReadText(name), name);
        EXPECT_LT(FightingArea(FacesOf(*mesh)), 0.1f) << name;
        ++checked;
    }
    EXPECT_GT(checked, 20) << "the shipped models were found";
}

}  // namespace
