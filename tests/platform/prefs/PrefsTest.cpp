// Prefs through the running engine: the end-of-frame save, the save at shutdown, one store per engine,
// and the default data folder.
#include "platform/prefs/Prefs.h"

#include "platform/object/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using namespace Platform;
using Testing::TempFolder;

// Writes the frame number into the store from OnFrame, as game code does.
class FrameWriter : public Component {
public:
    // Counts before writing, so the first frame stores 1 and the number in the file equals the
    // frames run.
    void OnFrame() override { Prefs::SetInt("Frame", static_cast<int>(++_frames)); }
    // Written while the object is being destroyed, so it reaches the file at shutdown only if the
    // last save comes after that.
    void OnDestroy() override { Prefs::SetString("Goodbye", "written in OnDestroy"); }

private:
    int64_t _frames = 0;
};

class PrefsTest : public Testing::EngineTest {
protected:
    TempFolder Folder;
    [[nodiscard]] std::filesystem::path File() const { return Folder / "prefs.json"; }
    // Opens a new store on each call, so it shows what is in the file and not what the engine's
    // store holds in memory.
    [[nodiscard]] PrefsStore OnDisk() const { return PrefsStore(Folder.Path()); }
};

// The frame hands its state to the writer thread; a flush (which writes nothing itself) finds it in
// the file.
TEST_F(PrefsTest, FrameThatChangedSomethingEndsWithItsStateHandedToTheFile) {
    Prefs::Open(Folder.Path());
    SceneObject::Create("writer").AddComponent<FrameWriter>();
    StepFrames(1);
    ASSERT_TRUE(Prefs::Store().Flush());
    EXPECT_FALSE(Prefs::Store().IsDirty());
    EXPECT_EQ(OnDisk().GetInt("Frame"), 1);
    StepFrames(2);
    ASSERT_TRUE(Prefs::Store().Flush());
    EXPECT_EQ(OnDisk().GetInt("Frame"), 3);
}

TEST_F(PrefsTest, FrameWithoutChangesWritesNothing) {
    Prefs::Open(Folder.Path());
    Prefs::SetInt("Level", 2);
    StepFrames(1);
    ASSERT_TRUE(Prefs::Store().Flush());
    // Has to come after the flush, or the writer could still create the file again. From here on,
    // a file that reappears means a frame wrote without need.
    std::filesystem::remove(File());
    Prefs::SetInt("Level", 2);
    StepFrames(3);
    ASSERT_TRUE(Prefs::Store().Flush());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PrefsTest, SaveWritesAtOnceAndOpenReadsWhatWasSaved) {
    Prefs::Open(Folder.Path());
    Prefs::SetFloat("MasterVolume", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    // Read without a flush in between, because Save must have finished the write when it returns.
    EXPECT_EQ(OnDisk().GetFloat("MasterVolume"), 0.5f);
    Prefs::Close();
    EXPECT_FALSE(Prefs::Folder());
    // Closing leaves neither folder nor values behind, so the value read further down can only
    // come from the file.
    EXPECT_FALSE(Prefs::HasKey("MasterVolume"));
    Prefs::Open(Folder.Path());
    EXPECT_EQ(Prefs::Folder(), Folder.Path());
    EXPECT_EQ(Prefs::GetFloat("MasterVolume", 1.f), 0.5f);
}

TEST(PrefsEngineTest, EngineShutdownSavesChangesMadeBetweenFramesAndInOnDestroy) {
    TempFolder folder;
    {
        // The inner scope ends the engine, and with it the shutdown save, before the file is read
        // back.
        Engine engine;
        Prefs::Open(folder.Path());
        SceneObject::Create("writer").AddComponent<FrameWriter>();
        engine.RunFrame(1.f / 60.f);
        // Set after the frame's own save has passed, so only the shutdown is left to write it.
        Prefs::SetString("Name", "after the last frame");
    }
    PrefsStore back(folder.Path());
    EXPECT_EQ(back.GetInt("Frame"), 1);
    EXPECT_EQ(back.GetString("Name"), "after the last frame");
    EXPECT_EQ(back.GetString("Goodbye"), "written in OnDestroy");
}

TEST(PrefsEngineTest, EachEngineStartsWithAnEmptyMemoryStore) {
    {
        Engine engine;
        Prefs::SetInt("Leak", 1);
        EXPECT_TRUE(Prefs::HasKey("Leak"));
    }
    // Created only once the first engine is gone, so a value that is still there would have
    // outlived its engine.
    Engine engine;
    EXPECT_FALSE(Prefs::HasKey("Leak"));
    EXPECT_FALSE(Prefs::Folder());
}

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    // A null value clears the variable, which is different from setting it to an empty string. The
    // name is kept as a pointer and must outlive the object, as the literals used here do.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied into a string, because the memory getenv points to may change with the next
        // setenv.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, so it is removed again and not
        // left behind as an empty one.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(PrefsFolderTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // XDG_DATA_HOME counts only if it is an absolute path. Unset, empty and relative values all
    // fall back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/crushline"},
        {nullptr, "/home/p", "/home/p/.local/share/crushline"},
        {"", "/home/p", "/home/p/.local/share/crushline"},
        {"relative/dir", "/home/p", "/home/p/.local/share/crushline"},
    };
    for (const Case& c : cases) {
        // Both variables are set for the whole process and put back at the end of each round, so
        // no case sees the values of another.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultFolder(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
