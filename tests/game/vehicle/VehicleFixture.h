// Shared pieces of the vehicle tests: a fresh save, an upgrade registry holding the six upgrades
// with their tuned levels, zombie stand-ins whose slow-down is set by the test, and body helpers.
#pragma once

#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/zombies/Bot.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

/// A zombie whose slow-down value is fixed by the test and which records what the car told it.
class FixedSlowBot : public Crushline::Bot {
public:
    float SlowDown = 0.f;
    int Pushes = 0;
    int NearCalls = 0;
    [[nodiscard]] float GetSlowDownMultiplierByResist(float) const override { return SlowDown; }
    std::vector<int> Damages;
    void Push(std::optional<Platform::Vec3>) override { ++Pushes; }
    void Damage(int damage) override { Damages.push_back(damage); }
    void SetNearPlayer(bool isNear) override {
        ++NearCalls;
        Bot::SetNearPlayer(isNear);
    }
};

class VehicleTest : public EngineTest {
protected:
    VehicleTest() {
        Platform::Prefs::DeleteAll();
        Platform::PhysicsWorld::Instance().SetGravity({0, -9.81f, 0});
        Upgrades = &Platform::SceneObject::Create("UpgradeSystem").AddComponent<Crushline::UpgradeSystem>();
        using K = Crushline::UpgradeKey;
        using T = Crushline::UpgradeType;
        Add(K::SpikeRings, T::Damage, {{2, 0.3f}, {4, 0.6f}, {7, 1.0f}, {10, 1.4f}});
        Add(K::NumberOfSpikes, T::Damage, {{2, 0.2f}, {4, 0.4f}, {6, 0.7f}, {9, 1.0f}});
        Add(K::SpikeSize, T::Damage, {{3, 0.1f}, {6, 0.25f}, {10, 0.45f}, {15, 0.7f}});
        Add(K::RotationSpeed, T::Damage, {{1, 0}, {2, 0}, {3, 0}, {5, 0}});
        Add(K::CarSpeed, T::Speed, {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.45f, 0}, {0.6f, 0}});
        Add(K::Capacity, T::Capacity, {{10, 0}, {20, 0}, {35, 0}, {50, 0}, {70, 0}, {100, 0}});
    }

    Crushline::PlayerUpgradeData& Data(Crushline::UpgradeKey key) { return Upgrades->GetData(key); }
    /// Buys the next level through the registry (raising its event).
    void Buy(Crushline::UpgradeKey key) { Upgrades->Upgrade(Data(key)); }

    /// A zombie stand-in with a box collider on the "Bot" layer.
    FixedSlowBot& MakeBot(const std::string& name, Platform::Vec3 position, float slowDown = 0.f) {
        Platform::SceneObject& o = Platform::SceneObject::Create(name);
        o.SetLayer(Platform::Layers::NameToLayer("Bot"));
        o.GetTransform().SetPosition(position);
        o.AddComponent<Platform::BoxCollider>();
        auto& bot = o.AddComponent<FixedSlowBot>();
        bot.SlowDown = slowDown;
        return bot;
    }

    /// A large flat box on the "Ground" layer whose top is at y = 0.
    Platform::SceneObject& MakeGround() {
        Platform::SceneObject& g = Platform::SceneObject::Create("Ground");
        g.SetLayer(Platform::Layers::NameToLayer("Ground"));
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<Platform::BoxCollider>().SetSize({200, 1, 200});
        return g;
    }

    Crushline::UpgradeSystem* Upgrades = nullptr;

private:
    struct Level {
        float Value;
        float BreakResist;
    };
    void Add(Crushline::UpgradeKey key, Crushline::UpgradeType type, std::vector<Level> levels) {
        auto data = std::make_unique<Crushline::PlayerUpgradeData>();
        data->UpgradeKey = key;
        data->UpgradeType = type;
        for (const Level& l : levels) {
            Crushline::PlayerUpgradeValue v;
            v.Values = std::vector<Crushline::UpgradeValueEntry>{{Crushline::UpgradeValueKey::UpgradeValue, l.Value}};
            if (l.BreakResist != 0) v.Values->push_back({Crushline::UpgradeValueKey::BreakResist, l.BreakResist});
            data->UpgradeValues.push_back(v);
        }
        Upgrades->AddData(data.get());
        _datas.push_back(std::move(data));
    }
    std::vector<std::unique_ptr<Crushline::PlayerUpgradeData>> _datas;
};

}  // namespace Testing
