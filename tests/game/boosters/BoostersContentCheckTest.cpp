// The boosters' content check and data validation: a booster without data, with data of another
// kind, untagged or without a trigger volume is reported with its file; a lasting booster used
// once and a buff of no length are errors of their asset; the authored boosters pass.
#include "tests/core/runtime/RuntimeFixture.h"

#include "platform/content/ContentCheck.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Each test writes a small content tree of settings and booster templates, runs the content check
// over it and compares the complete list of reported lines. Faults are planted one per file, so
// each expected line can be traced to a single cause, and files expected to be sound show up as
// the absence of a line. The helpers only write files and format problems; nothing is checked
// until Problems is called, so all the files must be written first.
class BoostersContentCheckTest : public Testing::RuntimeTest {
protected:
    std::vector<std::string> Problems() {
        std::vector<std::string> lines;
        for (const Platform::ContentProblem& p : Platform::ContentCheck::Run().Problems) lines.push_back(p.ToString());
        return lines;
    }
    // A booster template of `type` with `data` (a settings path or none), tag and trigger as asked.
    void Booster(const std::string& name, const std::string& type, const std::string& data, bool tagged = true,
                 bool trigger = true) {
        // Empty `data` writes a null `_data`, while a path is wrapped as {"asset":
        // "settings/Tnt.json"}. The collider is written in either case, so `trigger` = false gives
        // a solid collider rather than none.
        Write("templates/Boosters/" + name + ".json",
              R"({"name": ")" + name + R"(", "tag": ")" + (tagged ? "Interactable" : "Untagged") +
                  R"(", "components": [{"type": "Platform::SphereCollider", "_isTrigger": )" +
                  (trigger ? "true" : "false") + R"(}, {"type": ")" + type + R"(", "_data": )" +
                  (data.empty() ? "null" : R"({"asset": ")" + data + R"("})") + "}]}");
    }
};

TEST_F(BoostersContentCheckTest, BoostersTheVehicleCannotUseAreReportedAndSoundOnesPass) {
    WriteBuild(1);
    Write("settings/Tnt.json", R"({"type": "Crushline::BoosterTntData", "BoosterInteractType": "Placement"})");
    // BuffDuration and PickUpRadius are left out here, and no line is expected for this file, so
    // their defaults must pass the above-0 rules tested below.
    Write("settings/Magnet.json", R"({"type": "Crushline::BoosterMagnetData", "BoosterType": "Magnet"})");
    Write("settings/Unlim.json", R"({"type": "Crushline::BoosterData", "BoosterType": "UnlimCapacity"})");
    // These three pair each booster with its own kind of data and must add no line.
    Booster("Tnt", "Crushline::TntBooster", "settings/Tnt.json");
    Booster("Magnet", "Crushline::MagnetBooster", "settings/Magnet.json");
    Booster("Unlim", "Crushline::UnlimCapacityBooster", "settings/Unlim.json");
    // From here each template breaks one rule. The settings they name are sound in themselves, so
    // the fault must be reported against the template, not the asset.
    Booster("MagnetWithTnt", "Crushline::MagnetBooster", "settings/Tnt.json");
    Booster("TntWithMagnet", "Crushline::TntBooster", "settings/Magnet.json");
    Booster("UnlimWithMagnet", "Crushline::UnlimCapacityBooster", "settings/Magnet.json");
    Booster("NoData", "Crushline::MagnetBooster", "");
    Booster("Untagged", "Crushline::MagnetBooster", "settings/Magnet.json", false);
    Booster("Solid", "Crushline::MagnetBooster", "settings/Magnet.json", true, false);
    // The match is exact in number but not in order: nine templates are written and six lines
    // expected, so an extra report for a sound booster fails the test too.
    EXPECT_THAT(
        Problems(),
        ::testing::UnorderedElementsAre(
            HasSubstr("templates/Boosters/MagnetWithTnt.json: (file): MagnetWithTnt: a MagnetBooster needs"),
            HasSubstr("templates/Boosters/TntWithMagnet.json: (file): TntWithMagnet: a TntBooster needs"),
            HasSubstr("templates/Boosters/UnlimWithMagnet.json: (file): UnlimWithMagnet: an UnlimCapacityBooster"),
            HasSubstr("templates/Boosters/NoData.json: (file): NoData: the booster has no _data"),
            HasSubstr("templates/Boosters/Untagged.json: (file): Untagged: the booster's object is not tagged"),
            HasSubstr("templates/Boosters/Solid.json: (file): Solid: the booster's object has no trigger")));
}

TEST_F(BoostersContentCheckTest, ALastingBoosterUsedOnceOrABuffOfNoLengthIsAnErrorOfItsAsset) {
    // No template is written in this test, so the assets must be checked even though no booster
    // refers to them.
    WriteBuild(1);
    // Placement is accepted for the TNT data in the test above; it is the pairing with a lasting
    // type that is refused.
    Write("settings/OnceMagnet.json",
          R"({"type": "Crushline::BoosterMagnetData", "BoosterType": "Magnet", "BoosterInteractType": "Placement"})");
    Write("settings/Instant.json",
          R"({"type": "Crushline::BoosterData", "BoosterType": "UnlimCapacity", "BuffDuration": 0})");
    // Zero is the boundary value: the rule is strictly above 0.
    Write("settings/Tiny.json",
          R"({"type": "Crushline::BoosterMagnetData", "BoosterType": "Magnet", "PickUpRadius": 0})");
    EXPECT_THAT(Problems(), ::testing::UnorderedElementsAre(
                                HasSubstr("settings/OnceMagnet.json: (file): a booster with a lasting effect"),
                                HasSubstr("settings/Instant.json: (file): BuffDuration must be above 0"),
                                HasSubstr("settings/Tiny.json: (file): PickUpRadius must be above 0")));
}

}  // namespace
