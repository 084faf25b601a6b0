// A store backed by prefs.json: round trips through the file, keeps unknown keys, sets damaged files
// aside without overwriting them, writes only when something changed, survives failing saves.
#include "platform/prefs/PrefsStore.h"

#include "platform/log/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::StartsWith;
using Testing::TempFolder;

// Each test gets a folder and a log capture of its own, changes values in memory through a store,
// writes them, and opens another store on the same folder to see what really reached the file.
// Setters and deletions mark the store dirty only if something changed, and a successful write
// clears the mark. Save writes before it returns. SaveInBackground passes the state to a writer
// thread, so the file may be checked only after a Flush, a Save or the end of the store. Failures
// are made with real obstacles on disk, such as a read-only folder or a plain file where a folder
// is needed.
class PrefsStoreTest : public ::testing::Test {
protected:
    TempFolder Folder;
    LogCapture Log;
    [[nodiscard]] std::filesystem::path File() const { return Folder / "prefs.json"; }
};

TEST_F(PrefsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    {
        PrefsStore store(Folder.Path());
        store.SetInt("Level", 7);
        store.SetInt("Low", std::numeric_limits<int>::min());
        store.SetFloat("MasterVolume", 0.35f);
        store.SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store.SetString("Name", "Zed \"the\" crusher\n\xC3\xA9");
        store.SetString("Empty", "");
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    PrefsStore back(Folder.Path());
    EXPECT_EQ(back.GetInt("Level"), 7);
    EXPECT_EQ(back.GetInt("Low"), std::numeric_limits<int>::min());
    EXPECT_EQ(back.GetFloat("MasterVolume"), 0.35f);
    EXPECT_EQ(back.GetFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(back.GetString("Name"), "Zed \"the\" crusher\n\xC3\xA9");
    EXPECT_TRUE(back.HasKey("Empty"));
    // The default differs from the stored value, so this tells an empty string that is present
    // from a missing key.
    EXPECT_EQ(back.GetString("Empty", "def"), "");
    EXPECT_FALSE(back.IsDirty());
    EXPECT_FALSE(Log.Contains(LogLevel::Warning, "Prefs"));
}

TEST_F(PrefsStoreTest, MissingKeysAndKeysOfAnotherTypeYieldTheDefault) {
    PrefsStore store(Folder.Path());
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "x");
    EXPECT_EQ(store.GetInt("absent", -1), -1);
    EXPECT_EQ(store.GetFloat("absent", 1.f), 1.f);
    EXPECT_EQ(store.GetString("absent", "d"), "d");
    // Types are not converted: the stored int 3 read as a float gives the default 9, not 3.
    EXPECT_EQ(store.GetFloat("i", 9.f), 9.f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", 9), 9);
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_TRUE(store.HasKey("f"));
    store.SetFloat("i", 4.5f);  // a write of another type replaces the type
    EXPECT_EQ(store.GetFloat("i"), 4.5f);
    EXPECT_EQ(store.GetInt("i", -7), -7);
}

TEST_F(PrefsStoreTest, KeysTheGameDoesNotKnowSurviveARewrite) {
    // None of the first three values has a getter of its own: a bool, an object, and a number
    // above the int32 maximum of 2147483647.
    TempFolder::Write(File(), R"({"Publisher.Consent": true, "Publisher.Blob": {"ids": [1, 2]}, "Big": 9999999999,
                                "Level": 2})");
    PrefsStore store(Folder.Path());
    EXPECT_TRUE(store.HasKey("Publisher.Consent"));
    EXPECT_EQ(store.GetInt("Publisher.Consent", -1), -1);
    EXPECT_EQ(store.GetInt("Big", -1), -1);
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
    PrefsStore back(Folder.Path());
    EXPECT_EQ(back.GetInt("Level"), 3);
    EXPECT_EQ(back.Values().at("Publisher.Consent"), PrefsValue(PrefsUnknown{"true"}));
    // Compared with the compact form, as the spaces of the original text do not survive parsing.
    EXPECT_EQ(back.Values().at("Publisher.Blob"), PrefsValue(PrefsUnknown{R"({"ids":[1,2]})"}));
    EXPECT_EQ(back.Values().at("Big"), PrefsValue(PrefsUnknown{"9999999999"}));
}

TEST_F(PrefsStoreTest, DamagedFileIsSetAsideUnchangedReportedAndDefaultsAreUsed) {
    // The second entry starts with a zero byte, so its length of 11 is given explicitly. Built
    // from the literal alone it would be an empty string.
    const std::string damaged[] = {
        R"({"Level": 4, "Money": 12)",  // truncated mid-write
        std::string("\x00\x01\x02garbage\xff", 11),
        "",
        "[\"not\", \"an\", \"object\"]",
    };
    for (const std::string& bytes : damaged) {
        // A fresh folder for each case keeps the set-aside copies of earlier cases out of the
        // checks.
        TempFolder folder;
        const std::filesystem::path file = folder / "prefs.json";
        TempFolder::Write(file, bytes);
        Log.Clear();
        PrefsStore store(folder.Path());
        EXPECT_EQ(store.GetInt("Level", -1), -1);
        EXPECT_TRUE(store.Values().empty());
        ASSERT_FALSE(store.SetAsidePath().empty());
        // Only the fixed start of the name is compared, because the rest differs from run to run.
        EXPECT_THAT(store.SetAsidePath().filename().string(), StartsWith("prefs.json.unreadable-20"));
        EXPECT_EQ(TempFolder::Read(store.SetAsidePath()), bytes) << "the damaged file must be kept as it was";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(Log.Contains(LogLevel::Warning, file.string()));
        // The warning has to name both the file that was damaged and the place where its bytes are
        // now, so that a user can find them.
        EXPECT_TRUE(Log.Contains(LogLevel::Warning, store.SetAsidePath().string()));
        // The next save makes a fresh file and leaves the set-aside copy alone.
        store.SetInt("Level", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PrefsStore(folder.Path()).GetInt("Level"), 1);
        EXPECT_EQ(TempFolder::Read(store.SetAsidePath()), bytes);
    }
}

TEST_F(PrefsStoreTest, TwoDamagedFilesInTheSameSecondGetDistinctNames) {
    // The two texts are both invalid but differ, so the reads at the end show which copy is which.
    // If the names were equal, the second copy would replace the first.
    TempFolder::Write(File(), "{");
    PrefsStore first(Folder.Path());
    TempFolder::Write(File(), "}");
    PrefsStore second(Folder.Path());
    ASSERT_FALSE(first.SetAsidePath().empty());
    ASSERT_FALSE(second.SetAsidePath().empty());
    EXPECT_NE(first.SetAsidePath(), second.SetAsidePath());
    EXPECT_EQ(TempFolder::Read(first.SetAsidePath()), "{");
    EXPECT_EQ(TempFolder::Read(second.SetAsidePath()), "}");
}

TEST_F(PrefsStoreTest, UnreadableFileThatCannotBeSetAsideIsNeverOverwritten) {
    // The test relies on the folder refusing changes, which does not hold for root.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempFolder::Write(File(), "garbage");
    // Without write permission on the folder the file can still be read, but nothing in it can be
    // renamed or created. The damaged text is therefore seen but cannot be moved away.
    std::filesystem::permissions(Folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    PrefsStore store(Folder.Path());
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "cannot be set aside"));
    store.SetInt("Level", 5);
    EXPECT_FALSE(store.Save());
    // From here on a write would succeed, so the refusal that follows must come from the store
    // itself. A store that could not set the file aside stays blocked for good.
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(store.Save()) << "still blocked once the folder is writable again";
    EXPECT_EQ(TempFolder::Read(File()), "garbage");
    // The block concerns the file only: values set in memory stay readable.
    EXPECT_EQ(store.GetInt("Level"), 5);
}

TEST_F(PrefsStoreTest, SaveWritesOnlyWhenSomethingChanged) {
    PrefsStore store(Folder.Path());
    // Having nothing to write counts as success, so callers need not check IsDirty first.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(File())) << "an unchanged store writes nothing";
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    // With the file gone, any later write shows itself by bringing it back.
    std::filesystem::remove(File());
    store.SetInt("Level", 1);  // the same value again is no change
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Deleting a key that exists is a change, unlike deleting the absent one above.
    store.DeleteKey("Level");
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(PrefsStore(Folder.Path()).HasKey("Level"));
}

TEST_F(PrefsStoreTest, DeleteAllIsPersisted) {
    TempFolder::Write(File(), R"({"a": 1, "b": "x", "c": [1]})");
    PrefsStore store(Folder.Path());
    // Drops the array under "c" as well, although it is kept as an unknown value and has no
    // getter.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(PrefsStore(Folder.Path()).Values().empty());
}

TEST_F(PrefsStoreTest, MissingFolderIsCreatedAtTheFirstSave) {
    // Two levels are missing, so creating just the last folder would not be enough.
    const std::filesystem::path nested = Folder / "a" / "b";
    PrefsStore store(nested);
    EXPECT_FALSE(std::filesystem::exists(nested)) << "opening alone creates nothing";
    store.SetString("k", "v");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(nested).GetString("k"), "v");
}

TEST_F(PrefsStoreTest, FailingSaveKeepsValuesLogsOnceAndRetries) {
    // No folder can be created below a plain file. Unlike missing permissions, this obstacle also
    // stops root.
    const std::filesystem::path blocker = Folder / "blocker";
    TempFolder::Write(blocker, "a file where the folder should be");
    PrefsStore store(blocker / "data");
    store.SetInt("Money", 10);
    EXPECT_FALSE(store.Save());
    store.SetInt("Money", 11);
    EXPECT_FALSE(store.Save());
    // Two saves failed but only one message is allowed, or a store saved in every frame would
    // flood the log.
    EXPECT_EQ(Log.Count("saving"), 1);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("Money"), 11);
    // Once the file is gone the folder can be created, and the same store must recover without
    // being opened again.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(blocker / "data").GetInt("Money"), 11);
}

// Frames hand their states to the writer thread faster than it writes: the states coalesce, and both
// a flush and the end of the store leave exactly the latest one in the file.
TEST_F(PrefsStoreTest, BackgroundSavesLeaveTheLatestStateAfterAFlushAndAtTheEnd) {
    {
        PrefsStore store(Folder.Path());
        for (int i = 1; i <= 300; ++i) {
            store.SetInt("Money", i);
            // The padding makes each state a little over 2000 characters long and one longer than
            // the last, from 2001 to 2300.
            store.SetString("Padding", std::string(size_t(2000 + i), 'x'));
            store.SaveInBackground();
        }
        // Waits for the writer, and its result tells whether the latest state was written. Without
        // the wait the next check could read an older number.
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
        EXPECT_EQ(PrefsStore(Folder.Path()).GetInt("Money"), 300);
        for (int i = 301; i <= 600; ++i) {
            store.SetInt("Money", i);
            store.SaveInBackground();
        }
        store.SetInt("Money", 601);  // changed after the last background save: only Save writes it
        // A background write of an earlier state may still be under way here. It must not land
        // after this one and put 600 back in place of 601.
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PrefsStore(Folder.Path()).GetInt("Money"), 601);
        store.SetInt("Money", 602);
        // Neither Flush nor Save follows, so it is left to the store's destructor to get 602 into
        // the file.
        store.SaveInBackground();
    }  // the store goes away while its writer may still be writing
    EXPECT_EQ(PrefsStore(Folder.Path()).GetInt("Money"), 602);
    // The call returns how many temporary files it removed, so 0 means the writes cleaned up after
    // themselves.
    EXPECT_EQ(AtomicFile::RemoveLeftovers(File()), 0) << "no temporary file is left behind";
}

TEST_F(PrefsStoreTest, FailingBackgroundSaveIsLoggedOnceRetriedAndRecovers) {
    const std::filesystem::path blocker = Folder / "blocker";
    TempFolder::Write(blocker, "a file where the folder should be");
    PrefsStore store(blocker / "data");
    store.SetInt("Money", 10);
    store.SaveInBackground();
    // The attempt fails on the writer thread, so Flush is where the failure becomes visible.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.IsDirty()) << "the values are still unsaved";
    for (int frame = 0; frame < 3; ++frame) {
        store.SaveInBackground();  // each frame tries again
        EXPECT_FALSE(store.Flush());
    }
    // Four attempts have failed by now, one before the loop and three in it, with a single message
    // between them.
    EXPECT_EQ(Log.Count("saving"), 1);
    std::filesystem::remove(blocker);
    store.SaveInBackground();
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PrefsStore(blocker / "data").GetInt("Money"), 10);
    // The recovery is logged too, so a reader of the log knows that the earlier failure is over.
    EXPECT_TRUE(Log.Contains("saved " + (blocker / "data" / "prefs.json").string() + " again"));
}

TEST_F(PrefsStoreTest, ValuesJsonCannotHoldAreRefusedAndTheOldValueKept) {
    PrefsStore store(Folder.Path());
    store.SetFloat("f", 1.f);
    store.SetString("s", "ok");
    // Leaves the store clean, so that the IsDirty check below would notice a refused value that
    // was stored after all.
    ASSERT_TRUE(store.Save());
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    store.SetString("s", "\xff\xfe");
    // The bytes of a key are checked like those of a string value: C3 starts a two-byte character
    // that never ends.
    store.SetInt("\xc3", 1);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetFloat("f"), 1.f);
    EXPECT_EQ(store.GetString("s"), "ok");
    // One message for each refused call: NaN, infinity, the bad string and the bad key.
    EXPECT_EQ(Log.Count("Prefs::Set"), 4);
}

TEST_F(PrefsStoreTest, LeftoversOfAnInterruptedSaveAreRemovedOnOpen) {
    TempFolder::Write(Folder / "prefs.json.tmp-abc123", "{\"half");
    TempFolder::Write(File(), R"({"Level": 2})");
    PrefsStore store(Folder.Path());
    EXPECT_EQ(store.GetInt("Level"), 2);
    // The half-written file must be gone and the good one left as the only entry, so opening must
    // not take the leftover for the preferences.
    EXPECT_THAT(Folder.Names(), ElementsAre("prefs.json"));
}

TEST_F(PrefsStoreTest, MemoryOnlyStoreNeverTouchesTheDisk) {
    PrefsStore store;
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    // Save succeeds and clears the mark even without a file, so callers can treat both kinds of
    // store alike.
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.FilePath().empty());
}

}  // namespace
