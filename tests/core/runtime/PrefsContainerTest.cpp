// Saved progress: keys, defaults, the bool-as-int rule, and the preference definitions.
#include "core/runtime/prefs/DynamicValue.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/prefs/PrefsData.h"
#include "core/runtime/prefs/PrefsSettingsManager.h"

#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <any>
#include <string>

namespace {

using Core::PrefsContainer;
using Platform::Prefs;

// Checks the typed accessors for saved progress against the integer store beneath them, then the
// editable preference definitions. The accessor tests write through one side and read through the
// other, while the definition tests work on values in memory and on a manager's custom list. The
// defaults test relies on the store being empty when it starts.
class PrefsContainerTest : public Testing::EngineTest {};

TEST_F(PrefsContainerTest, EmptyStoreGivesTheDefaults) {
    EXPECT_EQ(PrefsContainer::Level(), 0);
    EXPECT_EQ(PrefsContainer::Money(), 0);
    EXPECT_FALSE(PrefsContainer::IsTutorialSell());
    EXPECT_FALSE(PrefsContainer::IsTutorialUpgrade());
}

TEST_F(PrefsContainerTest, ValuesGoToTheirKeysAndBoolsAreTheIntsOneAndZero) {
    PrefsContainer::SetLevel(7);
    PrefsContainer::SetMoney(1234);
    PrefsContainer::SetIsTutorialSell(true);
    PrefsContainer::SetIsTutorialUpgrade(false);
    // The fallback of -1 differs from every value written above, so a missing key can't be
    // mistaken for a stored 0.
    EXPECT_EQ(Prefs::GetInt("Level", -1), 7);
    EXPECT_EQ(Prefs::GetInt("Money", -1), 1234);
    EXPECT_EQ(Prefs::GetInt("IsTutorialSell", -1), 1);
    EXPECT_EQ(Prefs::GetInt("IsTutorialUpgrade", -1), 0);
    EXPECT_TRUE(PrefsContainer::IsTutorialSell());
    EXPECT_EQ(PrefsContainer::Level(), 7);

    struct Case {
        int stored;
        bool reads;
    };
    // Only exactly 1 reads as true. A plain nonzero test would wrongly accept 2 and -1.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Prefs::SetInt("IsTutorialUpgrade", c.stored);
        EXPECT_EQ(PrefsContainer::IsTutorialUpgrade(), c.reads) << c.stored;
    }
}

TEST_F(PrefsContainerTest, DefaultsWrittenAsSourceLiterals) {
    using Core::Settings::DynamicValue;
    using Core::Settings::PrefsEnum;
    DynamicValue v;
    v.Set(1.5f);
    v.Set(std::string("abc"));
    v.Set(42);
    v.Set(false);
    struct Case {
        PrefsEnum type;
        const char* text;
    };
    // Each Set filled its own field, so switching KeyType alone selects which value is written
    // out, and how: a float gets its f suffix and a string its quotes.
    for (Case c : {Case{PrefsEnum::Int, "42"}, Case{PrefsEnum::Float, "1.5f"}, Case{PrefsEnum::String, "\"abc\""},
                   Case{PrefsEnum::Bool, "0"}}) {
        v.KeyType = c.type;
        EXPECT_EQ(v.GetValue(), c.text);
    }
    v.KeyType = static_cast<PrefsEnum>(9);
    EXPECT_EQ(v.GetValue(), "");

    DynamicValue boxed;
    boxed.Set(std::any(true));
    // 3.0 is a double, and std::any matches exact types, so it is not taken as a float and
    // FloatValue stays 0.
    boxed.Set(std::any(3.0));  // another kind: nothing changes
    boxed.Set(std::any());
    EXPECT_TRUE(boxed.BoolValue);
    EXPECT_EQ(boxed.FloatValue, 0.f);

    v.KeyType = PrefsEnum::String;
    // Copies the values but not the kind: v is a String here, yet the copy reports Int.
    DynamicValue copy(DynamicValue::ValuesOnly{}, v);
    EXPECT_EQ(copy.KeyType, PrefsEnum::Int);
    EXPECT_EQ(copy.StringValue, "abc");
    EXPECT_EQ(copy.IntValue, 42);
}

TEST_F(PrefsContainerTest, DefinitionsKnowTheirTypedKeysAndJoinTheCustomList) {
    Core::Settings::PrefsData money;
    money.KeyName = "Money";
    EXPECT_TRUE(money.IsInFile());
    Core::Settings::PrefsData fresh;
    EXPECT_EQ(fresh.KeyName, "KeyName");
    EXPECT_FALSE(fresh.IsInFile());

    Core::Settings::PrefsSettingsManager manager;
    manager.EditingKey().KeyName = "Coins";
    // A copy, so the changes below leave the manager's editing key alone until AddKey, which
    // appends the definition and resets that key to its default name.
    Core::Settings::PrefsData coins = manager.EditingKey();
    coins.KeyType = Core::Settings::PrefsEnum::Float;
    coins.DefaultValue.KeyType = Core::Settings::PrefsEnum::Float;
    coins.AddKey(manager);
    ASSERT_EQ(manager.Custom().size(), 1u);
    EXPECT_TRUE(manager.Custom()[0].IsInCustomPlayerPrefs());
    EXPECT_EQ(manager.Custom()[0].DefaultValue.KeyType, Core::Settings::PrefsEnum::Float);
    EXPECT_EQ(manager.EditingKey().KeyName, "KeyName");
    // No custom entry has this name, so the list keeps its one element.
    fresh.RemoveKey(manager);
    EXPECT_EQ(manager.Custom().size(), 1u);
    coins.RemoveKey(manager);
    EXPECT_TRUE(manager.Custom().empty());
}

}  // namespace
