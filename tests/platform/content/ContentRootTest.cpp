// Listing the content folder gives content paths however the folder was named: with a trailing
// separator, "." parts or a relative path.
#include "platform/content/ContentRoot.h"
#include "tests/platform/content/ContentFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// Holds a file in a nested folder and one that is not JSON, to show how deep and how widely a
// listing reaches.
class ContentRootTest : public Testing::ContentTest {
protected:
    ContentRootTest() {
        UseScratchContent();
        Write("scenes/A.json", "{}");
        Write("scenes/deep/B.json", "{}");
        Write("sounds/c.wav", "RIFF");
    }
};

TEST_F(ContentRootTest, ListsContentPathsWhateverTheFolderIsCalled) {
    const std::filesystem::path dir = ContentRoot::Dir();
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The relative names below only resolve from the parent of the content folder.
    std::filesystem::current_path(dir.parent_path());
    // Six spellings of one folder. For /tmp/x the last one is "../tmp/x", which goes up and comes
    // back down.
    const std::vector<std::filesystem::path> names = {
        dir,
        dir.string() + "/",
        dir.string() + "/./",
        dir.filename(),
        "./" + dir.filename().string() + "/",
        "../" + dir.parent_path().filename().string() + "/" + dir.filename().string(),
    };
    for (const std::filesystem::path& name : names) {
        ContentRoot::SetDir(name);
        EXPECT_THAT(ContentRoot::ListFiles("scenes"), ElementsAre("scenes/A.json", "scenes/deep/B.json")) << name;
        EXPECT_THAT(ContentRoot::ListFiles("scenes/"), ElementsAre("scenes/A.json", "scenes/deep/B.json")) << name;
        // With both arguments empty the listing covers the whole folder and takes in the .wav
        // file.
        EXPECT_THAT(ContentRoot::ListFiles("", ""), ElementsAre("scenes/A.json", "scenes/deep/B.json", "sounds/c.wav"))
            << name;
        EXPECT_TRUE(ContentRoot::ListFiles("missing").empty()) << name;
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    std::filesystem::current_path(cwd);
    ContentRoot::SetDir(dir);
}

}  // namespace
