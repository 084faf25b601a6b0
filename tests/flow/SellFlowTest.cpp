// The loot economy played from outside, through --input only: on level 1 the car crushes zombies
// until its cargo is full, drives round to the sell house and parks in it; the state shows the cargo
// emptied and the wallet up by the cargo's worth, and a new run on the same data folder shows the
// same money.
#include "tests/flow/FlowRun.h"

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;

class SellFlowTest : public Testing::FlowRun {};

// The money one pickup of level 1's loot is worth, as its template authors it.
int BoneValue() {
    std::ifstream in(CRUSHLINE_CONTENT_DIR "/templates/Pools/Bone.json");
    const Json bone = Json::parse(in);
    for (const Json& c : bone["components"])
        if (c["type"] == "Crushline::MoneyCollectable") return c.value("_moneyCount", 1);
    return 1;
}

TEST_F(SellFlowTest, CrushUntilTheCargoIsFullThenSellItAtTheSellHouseAndTheMoneyIsSaved) {
    // Through the group up and to the right, back down past the platform, left through the second
    // group; then up the left side of the platform and right into the sell house's yard.
    std::ostringstream script;
    StickScript({{45, 45, 2}, {180, 180, 2.67}, {260, 260, 2.5}, {300, 300, 0.67}, {0, 0, 1}, {90, 90, 0.5}}, script);
    const std::string input = WriteFile("drive.jsonl", script.str());
    auto args = [&](const std::string& data, int frames) {
        return "--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir \"" + PathOf(data) +
               "\" --input \"" + input + "\"";
    };

    // Frame 760: the second group is behind the car and the cargo is full.
    const auto full = RunGame("full", args("full-data", 760));
    ASSERT_EQ(full.Code, 0) << full.Output;
    const Json& loaded = full.State["cargo"];
    ASSERT_EQ(loaded["count"], loaded["capacity"]) << "the route no longer fills the cargo: " << full.State.dump();
    EXPECT_EQ(loaded["capacity"], 20);
    // The first full cargo ever points the cursor at the sell house and stores that hint.
    EXPECT_EQ(full.State["tutorial"]["sellShown"], true);
    EXPECT_EQ(full.State["tutorial"]["cursorTarget"], "SellHouse");

    // Parked in the sell house for a few seconds.
    const auto sold = RunGame("sold", args("sold-data", 1040));
    ASSERT_EQ(sold.Code, 0) << sold.Output;
    EXPECT_EQ(sold.State["cargo"]["count"], 0) << sold.State.dump();
    ASSERT_EQ(sold.State["zombies"]["killed"], full.State["zombies"]["killed"])
        << "no kill (and no star reward) on the way to the house";
    // Selling hides the sell hint; the emptied cargo points the cursor at the upgrade house.
    EXPECT_EQ(sold.State["tutorial"]["upgradeShown"], true);
    EXPECT_EQ(sold.State["tutorial"]["cursorTarget"], "UpgradeHouse");
    const int rewards = full.State["money"].get<int>();
    EXPECT_EQ(sold.State["money"].get<int>(), rewards + loaded["count"].get<int>() * BoneValue());

    // A new run on the same save starts with that money.
    const auto again = RunGame("again", "--headless --frames 30 --data-dir \"" + PathOf("sold-data") + "\"");
    ASSERT_EQ(again.Code, 0) << again.Output;
    EXPECT_EQ(again.State["money"], sold.State["money"]);
    EXPECT_EQ(again.State["cargo"]["count"], 0);
}

}  // namespace
