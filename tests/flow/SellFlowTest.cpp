// The loot economy played from outside, through --input only: on level 1 the car crushes zombies
// until its cargo is full, drives round to the sell house and parks in it; the state shows the cargo
// emptied and the wallet up by the cargo's worth, and a new run on the same data folder shows the
// same money.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

class SellFlowTest : public Testing::FlowRun {};

// The stick held from the start tap on, pushed 80 pixels towards each angle from its frame on
// (degrees, 0 = up the screen = +Z, 90 = right = +X), released at `releaseFrame`.
std::string Steering(const std::vector<std::pair<int, double>>& turns, int releaseFrame) {
    const double x0 = 270, y0 = 700, d = 80;
    std::ostringstream s;
    s << "{\"frame\": " << turns.front().first << ", \"pointer\": \"down\", \"x\": " << x0 << ", \"y\": " << y0
      << "}\n";
    double x = x0, y = y0;
    for (const auto& [frame, angle] : turns) {
        const double a = angle * std::numbers::pi / 180;
        x = x0 + d * std::sin(a);
        y = y0 - d * std::cos(a);
        s << "{\"frame\": " << frame + 1 << ", \"pointer\": \"move\", \"x\": " << x << ", \"y\": " << y << "}\n";
    }
    s << "{\"frame\": " << releaseFrame << ", \"pointer\": \"up\", \"x\": " << x << ", \"y\": " << y << "}\n";
    return s.str();
}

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
    const std::string script = Steering({{300, 45}, {420, 180}, {580, 260}, {730, 300}, {770, 0}, {830, 90}}, 860);
    const std::string input = WriteFile("drive.jsonl", script);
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
