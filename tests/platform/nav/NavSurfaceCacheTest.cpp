// Surfaces kept rather than built again: one from memory or from the derived-data cache is byte for
// byte the surface a fresh build makes and answers paths the same; other input, or a damaged
// entry, builds afresh.
#include "platform/cache/DerivedCache.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSurface.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace Platform;

// A 30 x 30 floor with a wall across the straight way from (-6, 0, 0) to (6, 0, 0).
NavGeometry Level() {
    NavGeometry g;
    g.AddBox(Mat4(1.f), {0, -0.5f, 0}, {15, 0.5f, 15}, true);
    g.AddBox(Mat4(1.f), {0, 1, 0}, {1, 1, 5}, false);
    return g;
}

std::vector<std::byte> Copy(std::span<const std::byte> data) {
    return {data.begin(), data.end()};
}

class NavSurfaceCacheTest : public Testing::EngineTest {
protected:
    NavSurfaceCacheTest()
        : _folder(std::filesystem::temp_directory_path() /
                  ("crushline-navcache-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(_folder);
        DerivedCache::SetProgramStamp("test");
        // The surface as Recast makes it, with nothing kept anywhere.
        DerivedCache::SetFolder(std::nullopt);
        NavSurface fresh;
        EXPECT_TRUE(fresh.Build(Level()));
        EXPECT_EQ(fresh.SurfaceSource(), NavSurfaceSource::Built);
        _fresh = Copy(fresh.SurfaceData());
        _freshPath = fresh.FindPath({-6, 0, 0}, {6, 0, 0});
        DerivedCache::SetFolder(_folder);
    }
    ~NavSurfaceCacheTest() override {
        DerivedCache::SetFolder(std::nullopt);
        DerivedCache::SetProgramStamp("");
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::filesystem::path _folder;
    std::vector<std::byte> _fresh;
    std::vector<Vec3> _freshPath;
};

TEST_F(NavSurfaceCacheTest, AKeptSurfaceIsTheOneBuiltFresh) {
    ASSERT_FALSE(_fresh.empty());
    ASSERT_GE(_freshPath.size(), 3u) << "the wall is in the way";
    NavSurface first;
    ASSERT_TRUE(first.Build(Level()));
    EXPECT_EQ(first.SurfaceSource(), NavSurfaceSource::Built) << "an empty cache";
    // A later run (a new surface service) reads it from the cache on disk.
    NavSurface later;
    ASSERT_TRUE(later.Build(Level()));
    EXPECT_EQ(later.SurfaceSource(), NavSurfaceSource::Disk);
    EXPECT_EQ(Copy(later.SurfaceData()), _fresh);
    EXPECT_EQ(later.PolygonCount(), first.PolygonCount());
    const std::vector<Vec3> path = later.FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_EQ(path.size(), _freshPath.size());
    for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i], _freshPath[i]) << "corner " << i;
    // The same level again in this run comes from memory, even with the disk entry gone.
    std::filesystem::remove_all(_folder);
    ASSERT_TRUE(later.Build(Level()));
    EXPECT_EQ(later.SurfaceSource(), NavSurfaceSource::Memory);
    EXPECT_EQ(Copy(later.SurfaceData()), _fresh);
    EXPECT_EQ(later.FindPath({-6, 0, 0}, {6, 0, 0}).size(), _freshPath.size());
}

TEST_F(NavSurfaceCacheTest, OtherInputIsBuiltAnew) {
    NavSurface kept;
    ASSERT_TRUE(kept.Build(Level()));
    NavBuildSettings wider;
    wider.AgentRadius = 1.f;
    NavGeometry moved = Level();
    moved.Vertices.back().x += 0.5f;
    NavGeometry open;
    open.AddBox(Mat4(1.f), {0, -0.5f, 0}, {15, 0.5f, 15}, true);
    const std::vector<std::pair<const char*, std::pair<NavGeometry, NavBuildSettings>>> cases = {
        {"a wider agent", {Level(), wider}},
        {"a wall corner moved", {moved, {}}},
        {"the wall gone", {open, {}}},
    };
    for (const auto& [what, input] : cases) {
        EXPECT_NE(NavSurface::InputKey(input.first, input.second), NavSurface::InputKey(Level(), {})) << what;
        NavSurface other;
        ASSERT_TRUE(other.Build(input.first, input.second)) << what;
        EXPECT_EQ(other.SurfaceSource(), NavSurfaceSource::Built) << what;
        EXPECT_NE(Copy(other.SurfaceData()), _fresh) << what;
    }
    // The crowd's size is not part of the surface.
    NavBuildSettings moreAgents;
    moreAgents.MaxAgents = 1000;
    EXPECT_EQ(NavSurface::InputKey(Level(), moreAgents), NavSurface::InputKey(Level(), {}));
}

TEST_F(NavSurfaceCacheTest, ADamagedEntryIsBuiltAgainAndReplaced) {
    const Hash128 key = NavSurface::InputKey(Level(), {});
    // Damaged on disk (its bytes no longer match their hash), and whole but not a navmesh.
    const std::vector<std::pair<const char*, void (*)(const std::filesystem::path&, const Hash128&)>> damages = {
        {"a byte changed",
         [](const std::filesystem::path& file, const Hash128&) {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-9, std::ios::end);
             f.put('\x5a');
         }},
        {"not a navmesh",
         [](const std::filesystem::path&, const Hash128& k) {
             const std::string junk(200, 'j');
             ASSERT_TRUE(DerivedCache::Write("nav", k, std::as_bytes(std::span(junk.data(), junk.size()))));
         }},
    };
    for (const auto& [what, damage] : damages) {
        {
            NavSurface writer;
            ASSERT_TRUE(writer.Build(Level()));
        }
        damage(*DerivedCache::EntryFile("nav", key), key);
        NavSurface reader;
        ASSERT_TRUE(reader.Build(Level())) << what;
        EXPECT_EQ(reader.SurfaceSource(), NavSurfaceSource::Built) << what;
        EXPECT_EQ(Copy(reader.SurfaceData()), _fresh) << what;
        NavSurface next;
        ASSERT_TRUE(next.Build(Level())) << what;
        EXPECT_EQ(next.SurfaceSource(), NavSurfaceSource::Disk) << what << ": the entry was written again";
        EXPECT_EQ(Copy(next.SurfaceData()), _fresh) << what;
    }
}

}  // namespace
