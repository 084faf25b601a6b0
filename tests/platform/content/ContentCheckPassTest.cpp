// A content check that passed is remembered for the same content: the check before a run is
// skipped while every file is the same byte for byte, and runs again on any change; content with
// problems is checked every time.
#include "platform/cache/DerivedCache.h"
#include "platform/content/ContentCheck.h"
#include "tests/platform/content/ContentFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

class ContentCheckPassTest : public Testing::ContentTest {
protected:
    ContentCheckPassTest()
        : _cache(std::filesystem::temp_directory_path() /
                 ("crushline-contentpass-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        UseScratchContent();
        std::filesystem::remove_all(_cache);
        DerivedCache::SetFolder(_cache);
        DerivedCache::SetProgramStamp("test");
        Write("build.json", R"({"scenes": ["scenes/A.json"]})");
        Write("scenes/A.json", R"({"name": "A", "objects": [{"name": "Probe"}]})");
        Write("settings/Fast.json", R"({"type": "Testing::ProbeSettings", "_speed": 9})");
    }
    ~ContentCheckPassTest() override {
        DerivedCache::SetFolder(std::nullopt);
        DerivedCache::SetProgramStamp("");
        std::error_code ec;
        std::filesystem::remove_all(_cache, ec);
    }

    std::filesystem::path _cache;
};

TEST_F(ContentCheckPassTest, APassIsRememberedUntilAFileChanges) {
    const ContentCheck::Result first = ContentCheck::RunUnlessPassed();
    EXPECT_TRUE(first.Ok());
    EXPECT_FALSE(first.Remembered);
    EXPECT_GT(first.FilesChecked, 0);
    const ContentCheck::Result second = ContentCheck::RunUnlessPassed();
    EXPECT_TRUE(second.Ok());
    EXPECT_TRUE(second.Remembered);
    // Any change to the content checks it again: a new file, a value, a file gone.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a new file", [&] { Write("settings/Slow.json", R"({"type": "Testing::ProbeSettings", "_speed": 1})"); }},
        {"a value", [&] { Write("settings/Fast.json", R"({"type": "Testing::ProbeSettings", "_speed": 8})"); }},
        {"a file gone", [&] { std::filesystem::remove(ContentRoot::Resolve("settings/Slow.json")); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const ContentCheck::Result changed = ContentCheck::RunUnlessPassed();
        EXPECT_TRUE(changed.Ok()) << what;
        EXPECT_FALSE(changed.Remembered) << what;
        EXPECT_TRUE(ContentCheck::RunUnlessPassed().Remembered) << what << ": the new pass is kept";
    }
    // Another build of the program checks for itself.
    DerivedCache::SetProgramStamp("another build");
    EXPECT_FALSE(ContentCheck::RunUnlessPassed().Remembered);
}

TEST_F(ContentCheckPassTest, ContentWithProblemsIsCheckedEveryTime) {
    Write("settings/Broken.json", R"({"type": "Testing::ProbeSettings", "_speed": "x"})");
    for (int run = 0; run < 2; ++run) {
        const ContentCheck::Result result = ContentCheck::RunUnlessPassed();
        EXPECT_FALSE(result.Remembered) << "run " << run;
        ASSERT_EQ(result.Problems.size(), 1u) << "run " << run;
        EXPECT_EQ(result.Problems[0].File, "settings/Broken.json");
    }
    // A file broken after a pass is found before the next run.
    std::filesystem::remove(ContentRoot::Resolve("settings/Broken.json"));
    ASSERT_TRUE(ContentCheck::RunUnlessPassed().Ok());
    Write("scenes/A.json", R"({"name": "A", "objects": [{"name": "Probe", "components": [{"type": "Nope"}]}]})");
    const ContentCheck::Result broken = ContentCheck::RunUnlessPassed();
    EXPECT_FALSE(broken.Remembered);
    EXPECT_FALSE(broken.Ok());
}

TEST_F(ContentCheckPassTest, WithoutACacheEveryRunChecks) {
    DerivedCache::SetFolder(std::nullopt);
    EXPECT_FALSE(ContentCheck::RunUnlessPassed().Remembered);
    EXPECT_FALSE(ContentCheck::RunUnlessPassed().Remembered);
    EXPECT_FALSE(std::filesystem::exists(_cache));
}

}  // namespace
