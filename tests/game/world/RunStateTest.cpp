// The run's state file: JSON text that any reader parses back to the same values, and the
// framework's writers, which leave out a system that is not running.
#include "game/world/RunState.h"
#include "game/world/StateValue.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "tests/core/ui/UiFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

using Crushline::RunState;
using Crushline::StateValue;
using Json = nlohmann::json;
using ::testing::ElementsAre;

TEST(StateValueTest, WritesJsonThatParsesBackToTheSameValues) {
    // The values are picked to break a careless writer: the integer is one past 2^53 in size, so a
    // trip through double would change it, and 1e-300 would become 0 with a fixed number of
    // decimals.
    StateValue v = StateValue::MakeObject();
    v.Set("int", int64_t(-9007199254740993))
        .Set("number", 0.1)
        .Set("tiny", 1e-300)
        .Set("text", std::string("quote \" back \\ tab \t nul \x01 é"))
        .Set("flag", false)
        .Set("position", Platform::Vec3{1.5f, -2.f, 0.25f})
        .Set("nothing", StateValue())
        .Set("nan", std::numeric_limits<double>::quiet_NaN())
        .Set("inf", std::numeric_limits<double>::infinity())
        .Set("nested", StateValue::MakeObject().Set("list", StateValue::Array{1, "two", true}));
    v.Set("number", 2.5);  // replacing keeps the key's place
    const Json j = Json::parse(v.ToJson());
    EXPECT_EQ(j["int"].get<int64_t>(), -9007199254740993);
    EXPECT_EQ(j["number"].get<double>(), 2.5);
    EXPECT_EQ(j["tiny"].get<double>(), 1e-300);
    // JSON forbids raw control characters inside strings, so parsing would already have thrown if
    // the tab or \x01 were not escaped.
    EXPECT_EQ(j["text"].get<std::string>(), "quote \" back \\ tab \t nul \x01 é");
    EXPECT_EQ(j["flag"], false);
    // These three floats are exact in binary, so they compare equal after widening to double.
    EXPECT_EQ(j["position"], Json::parse("[1.5, -2, 0.25]"));
    EXPECT_TRUE(j["nothing"].is_null());
    // JSON has no NaN or infinity, so both are written as null.
    EXPECT_TRUE(j["nan"].is_null());
    EXPECT_TRUE(j["inf"].is_null());
    EXPECT_EQ(j["nested"]["list"], Json::parse("[1, \"two\", true]"));
    // Checked on the raw text because nlohmann::json sorts its keys. Position 0 means the text
    // starts this way, with the replaced number still second.
    EXPECT_EQ(v.ToJson().find("{\"int\":-9007199254740993,\"number\":2.5,"), 0u);
    EXPECT_EQ(v.Find("missing"), nullptr);
    // Set needs an object; on a plain value it throws instead of converting it.
    EXPECT_THROW(StateValue(1).Set("a", 2), std::logic_error);
}

class RunStateTest : public Testing::UiTest {};

TEST_F(RunStateTest, FrameworkWritersGiveFramesTimeLevelMoneyAndShownPages) {
    Core::PrefsContainer::SetLevel(3);
    Core::PrefsContainer::SetMoney(120);
    {
        // Collected before any manager exists: the keys must be absent, not null or empty.
        const Json before = Json::parse(RunState::Collect().ToJson());
        EXPECT_FALSE(before.contains("pages")) << "no UI running";
        EXPECT_FALSE(before.contains("upgrades")) << "no upgrade registry running";
        EXPECT_FALSE(before.contains("vehicle"));
    }
    auto& tap = MakePage<Core::UI::SetActivePage>("TapToStart", Core::PageName::TapToStart, Core::UI::PageType::Base);
    auto& gameplay =
        MakePage<Core::UI::SetActivePage>("Gameplay", Core::PageName::GameplayPage, Core::UI::PageType::Base);
    MakeManager({tap, gameplay}, Core::PageName::TapToStart);
    StepFrames(5);
    Json j = Json::parse(RunState::Collect().ToJson());
    EXPECT_EQ(j["frame"], 5);
    // Five frames of 1/60 s give about 0.083 s.
    EXPECT_NEAR(j["gameTime"].get<double>(), 5.0 / 60.0, 1e-6);
    EXPECT_EQ(j["level"], 3);
    EXPECT_EQ(j["money"], 120);
    // The gameplay page is registered with the manager too, but only shown pages are listed.
    EXPECT_THAT(j["pages"].get<std::vector<std::string>>(), ElementsAre("TapToStart"));
    gameplay.Show(true);
    StepFrames(1);
    j = Json::parse(RunState::Collect().ToJson());
    // Showing one base page replaces the other. The entry is the page's enum name, as the object
    // itself is called "Gameplay".
    EXPECT_THAT(j["pages"].get<std::vector<std::string>>(), ElementsAre("GameplayPage"));
}

}  // namespace
