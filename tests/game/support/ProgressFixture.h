// A progress bar built in code (fill image, stars with faders and icons) and a reward that records
// its claims, for the progress bar and level progression tests.
#pragma once

#include "game/screens/ProgressBar.h"
#include "game/screens/StarProgressBar.h"
#include "game/world/ProgressReward.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace Testing {

/// Records every claim as its name, in order, into a shared list.
class RecordingReward : public Crushline::ProgressReward {
public:
    RecordingReward(std::string name, std::vector<std::string>& claims) : _name(std::move(name)), _claims(&claims) {}
    void ClaimReward(Platform::Vec3 star, Platform::Vec3 icon) override {
        ProgressReward::ClaimReward(star, icon);
        _claims->push_back(_name);
    }

private:
    std::string _name;
    std::vector<std::string>* _claims;
};

inline Core::UI::UiFader& MakeFader(const std::string& name, Platform::Transform* parent) {
    Platform::SceneObject& o = Platform::SceneObject::Create(name, parent);
    o.AddComponent<Platform::CanvasGroup>();
    return o.AddComponent<Core::UI::UiFader>();
}

/// A bar with one star per threshold, initialised.
inline Crushline::ProgressBar& MakeProgressBar(const std::vector<float>& thresholds) {
    Platform::SceneObject& root = Platform::SceneObject::Create("ProgressBar");
    auto& bar = root.AddComponent<Crushline::ProgressBar>();
    auto& fill = Platform::SceneObject::Create("Fill", &root.GetTransform()).AddComponent<Platform::Image>();
    fill.SetType(Platform::ImageType::Filled);
    std::vector<Platform::Ref<Crushline::StarProgressBar>> stars;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        Platform::SceneObject& s = Platform::SceneObject::Create("Star" + std::to_string(i), &root.GetTransform());
        s.GetTransform().SetPosition({float(i), 0, 0});
        auto& star = s.AddComponent<Crushline::StarProgressBar>();
        Core::UI::UiFader& lit = MakeFader("Lit", &s.GetTransform());
        Core::UI::UiFader& reward = MakeFader("Reward", &s.GetTransform());
        auto& icon = Platform::SceneObject::Create("Icon", &reward.GetTransform()).AddComponent<Platform::Image>();
        star.EditorSetup(thresholds[i], &lit, &reward, &icon);
        stars.emplace_back(&star);
    }
    bar.EditorSetup(&fill, std::move(stars), nullptr);
    bar.Init();
    return bar;
}

/// Rewards named "r0", "r1"... that append their name to `claims` when claimed.
struct RecordingRewards {
    explicit RecordingRewards(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<RecordingReward>("r" + std::to_string(i), claims));
            refs.emplace_back(owned.back().get());
        }
    }
    std::vector<std::string> claims;
    std::vector<std::unique_ptr<RecordingReward>> owned;
    std::vector<Platform::Ref<Crushline::ProgressReward>> refs;
};

}  // namespace Testing
