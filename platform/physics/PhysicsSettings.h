// PhysicsSettings: the world's settings as authored content: gravity, the layer pairs that do not
// collide, and whether queries hit triggers by default. PhysicsWorld::Apply puts them in force.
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
            .Field("QueriesHitTriggers", &PhysicsSettings::QueriesHitTriggers);
    }

    /// Units per second squared.
    Vec3 Gravity{0, -9.81f, 0};
    /// Every other pair of layers collides.
    std::vector<LayerPair> IgnoredLayerPairs;
    bool QueriesHitTriggers = true;
};

}  // namespace Platform
