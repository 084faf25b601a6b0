/*
 * Sets off the blast and pushes the zombies it reaches. EnableBooster checks the data and the
 * pools service before the sound, shake and effect start, so a missing one stops the blast before
 * anything is seen or heard. It then queries the colliders on the Bot layer, reduces them to
 * distinct zombies and gives each the velocity from PushVelocity. OnAfterFrame draws the same
 * radius for debugging.
 */
#include "game/boosters/TntBooster.h"

#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/SolidCircle.h"
#include "core/runtime/pools/PoolsManager.h"
#include "game/feedback/GameSounds.h"
#include "game/feedback/ScreenShake.h"
#include "game/zombies/Bot.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>

PLATFORM_REGISTER_TYPE(Crushline::TntBooster);

namespace Crushline {

Platform::Vec3 TntBooster::PushVelocity(Platform::Vec3 offset, float radius, float force) {
    // 0 at the centre, 1 at the rim. The clamp is needed because the query finds colliders: a
    // zombie whose collider reaches into the sphere may have its own position outside the radius,
    // and beyond a share of about 1.11 the push would turn into a pull.
    const float share = std::clamp(Platform::Length(offset) / radius, 0.f, 1.f);
    // With radius 2 and force 2, a zombie at distance 1 has share 0.5 and gets 2 + (0.2 - 2) * 0.5
    // = 1.1.
    const float magnitude = force + (force * 0.1f - force) * share;
    // The lift is added after normalising, so it does not shrink with distance relative to the
    // sideways push. For offset (1, 0, 0) and magnitude 1.1 the result is (1.1, 0.55, 0).
    return (Platform::Normalize(offset) + Platform::Vec3{0, 0.5f, 0}) * magnitude;
}

BoosterTntData& TntBooster::TntData() const {
    auto* data = dynamic_cast<BoosterTntData*>(&RequiredData());
    if (!data) throw std::runtime_error("TntBooster: the _data of " + Path() + " is not a BoosterTntData");
    return *data;
}

void TntBooster::EnableBooster() {
    const BoosterTntData& data = TntData();
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) throw std::runtime_error("TntBooster: no pools service for the blast effect");
    const Platform::Vec3 p = GetTransform().Position();
    (void)GameSounds::Play(Core::Sfx::TntBlast);
    ScreenShake::Kick(ScreenShake::BlastKick);
    (void)pools->GetPool(Core::PoolEnums::FX_Boosters::Tnt)
        .Get<Platform::SceneObject>(std::function<void(Platform::SceneObject*)>([p](Platform::SceneObject* effect) {
            effect->GetTransform().SetPosition(p + Platform::Vec3{0, 0.5f, 0});
        }));

    const uint32_t mask = Platform::Layers::MaskOf(Platform::Layers::NameToLayer("Bot"));
    const std::vector<Platform::Collider*> colliders = Platform::PhysicsWorld::Instance().OverlapSphere(
        p, data.RadiusExplosion, mask, Platform::QueryTriggers::Collide);
    // Collider pointers are transient and a zombie may have several colliders: take each zombie
    // once, before any push runs.
    std::vector<Platform::Ref<Bot>> bots;
    // Keyed by the object's handle; insert reports true only the first time, so a zombie with
    // three colliders is still pushed once.
    std::unordered_set<Platform::Handle> seen;
    for (Platform::Collider* c : colliders)
        if (Bot* bot = c->GetObject().GetComponent<Bot>())
            if (seen.insert(bot->GetObject().GetHandle()).second) bots.emplace_back(bot);
    // Each Ref is resolved just before its push, in case an earlier push has removed that zombie.
    for (const Platform::Ref<Bot>& ref : bots)
        if (Bot* bot = ref.Get())
            bot->Push(PushVelocity(bot->GetTransform().Position() - p, data.RadiusExplosion, data.ForceMultiplier));

    // PickUp deactivates the object as well; doing it here covers a direct call of EnableBooster.
    GetObject().SetActive(false);
}

void TntBooster::OnAfterFrame() {
    if (!Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
    // Uses the plain cast in place of TntData(), which throws: a booster with missing or wrong
    // data simply draws nothing.
    const auto* tnt = dynamic_cast<const BoosterTntData*>(Data());
    if (!tnt) return;
    // Three great circles stand for the sphere.
    const Platform::Vec3 centre = GetTransform().Position();
    const Platform::Rgba red{1, 0, 0, 0.5f};
    using Core::CustomGizmos::SolidCircle;
    SolidCircle::Draw(centre, Platform::Vectors::Up, Platform::Vectors::Forward, false, 360.f, tnt->RadiusExplosion,
                      red);
    SolidCircle::Draw(centre, Platform::Vectors::Forward, Platform::Vectors::Up, false, 360.f, tnt->RadiusExplosion,
                      red);
    SolidCircle::Draw(centre, Platform::Vectors::Right, Platform::Vectors::Up, false, 360.f, tnt->RadiusExplosion, red);
}

}  // namespace Crushline
