/*
 * Finds boosters that load but could not be met or used properly in play. ProblemOf judges one
 * booster and returns the first fault it meets as text, or an empty string. CheckBoosters runs it
 * over the booster templates and then over the boosters placed in scenes, and reports each fault
 * under the path of the template or scene. The pass is registered as a content check, and Run lets
 * other code start the same pass directly.
 */
#include "game/boosters/BoostersContentCheck.h"

#include "game/boosters/BoosterMagnetData.h"
#include "game/boosters/BoosterTntData.h"
#include "game/boosters/MagnetBooster.h"
#include "game/boosters/TntBooster.h"
#include "game/boosters/UnlimCapacityBooster.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/TemplateStore.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"

#include <string>

namespace Crushline {
namespace {

// What is wrong with one booster, or empty.
std::string ProblemOf(const BoosterBase& booster) {
    const BoosterData* data = booster.Data();
    // Tested first, because the kind tests below read through this pointer.
    if (!data) return "the booster has no _data";
    const Platform::SceneObject& object = booster.GetObject();
    if (object.Tag() != "Interactable") return "the booster's object is not tagged \"Interactable\"";
    bool hasTrigger = false;
    // One trigger is enough; solid colliders may sit beside it.
    for (const Platform::Collider* c : object.GetComponents<Platform::Collider>()) hasTrigger |= c->IsTrigger();
    if (!hasTrigger) return "the booster's object has no trigger collider for the vehicle to enter";
    if (dynamic_cast<const TntBooster*>(&booster)) {
        // Both halves matter: the class supplies the fields the booster reads, while BoosterType
        // decides which effect is undone when a buff ends. A BoosterTntData marked Magnet passes
        // the cast and still fails here.
        if (!dynamic_cast<const BoosterTntData*>(data) || data->BoosterType != Core::BoosterType::TNT)
            return "a TntBooster needs a BoosterTntData of BoosterType TNT";
    } else if (dynamic_cast<const MagnetBooster*>(&booster)) {
        if (!dynamic_cast<const BoosterMagnetData*>(data) || data->BoosterType != Core::BoosterType::Magnet)
            return "a MagnetBooster needs a BoosterMagnetData of BoosterType Magnet";
    } else if (dynamic_cast<const UnlimCapacityBooster*>(&booster)) {
        // No class test here: this kind reads no fields beyond those of BoosterData.
        if (data->BoosterType != Core::BoosterType::UnlimCapacity)
            return "an UnlimCapacityBooster needs data of BoosterType UnlimCapacity";
    }
    return {};
}

void CheckBoosters(Platform::ContentCheck::Context& c) {
    for (const std::string& path : Platform::ContentRoot::ListFiles("templates/Boosters")) {
        const Platform::SceneObject& root = Platform::TemplateStore::Instance().Load(path);
        for (const BoosterBase* booster : root.GetComponentsInChildren<BoosterBase>(true))
            if (const std::string problem = ProblemOf(*booster); !problem.empty())
                c.Problem(path, "", booster->GetObject().Name() + ": " + problem);
    }
    // Scene faults give the booster's path in the scene, since names can repeat there; template
    // faults give the object's name.
    for (const auto& scene : c.Scenes())
        for (const Platform::Transform* root : scene.Scene->Roots())
            for (const BoosterBase* booster : root->GetObject().GetComponentsInChildren<BoosterBase>(true))
                if (const std::string problem = ProblemOf(*booster); !problem.empty())
                    c.Problem(scene.Path, "", booster->GetObject().Path() + ": " + problem);
}

PLATFORM_REGISTER_CONTENT_CHECK(CheckBoosters);

}  // namespace

void BoostersContentCheck::Run(Platform::ContentCheck::Context& context) {
    CheckBoosters(context);
}

}  // namespace Crushline
