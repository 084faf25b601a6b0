// PhysicsSettings: the world's settings as authored content: gravity, the layer pairs that do not
// collide, whether queries hit triggers by default and the solver's passes per step.
// PhysicsWorld::Apply puts them in force; the game's boot applies "settings/Physics.json".
#pragma once

#include "platform/content/Asset.h"
#include "platform/math/MathTypes.h"

#include <string>
#include <vector>

namespace Platform {

/// Two layers, by name, that pass through each other.
struct LayerPair {
    std::string A;
    std::string B;
    static void Reflect(TypeBuilder& b) { b.Field("A", &LayerPair::A).Field("B", &LayerPair::B); }
};

class PhysicsSettings : public Asset {
public:
    static void Reflect(TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("Gravity", &PhysicsSettings::Gravity)
            .Field("IgnoredLayerPairs", &PhysicsSettings::IgnoredLayerPairs)
            .Field("QueriesHitTriggers", &PhysicsSettings::QueriesHitTriggers)
            .Field("SolverIterations", &PhysicsSettings::SolverIterations);
    }

    /// Units per second squared.
    Vec3 Gravity{0, -9.81f, 0};
    /// Every other pair of layers collides.
    std::vector<LayerPair> IgnoredLayerPairs;
    bool QueriesHitTriggers = true;
    /// Passes of the contact solver per step (1 and up): fewer are cheaper, more keep stacks and
    /// crowds stiffer.
    int SolverIterations = 10;
};

}  // namespace Platform
