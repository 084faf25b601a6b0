// Component and settings asset types with a field of every reflected kind, for the content tests.
#pragma once

#include "platform/content/Asset.h"
#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"

#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Fast is 4, so Reverse becomes 5 and values differ from positions. Code that confused the two
// would give a wrong member.
PLATFORM_ENUM(ProbeMode, Slow, Fast = 4, Reverse)

struct ProbeNested {
    float Weight = 0;
    std::vector<int> Steps;
    ProbeMode Mode = ProbeMode::Slow;
    // The strings are the keys used in content files. A key that is not listed here is reported as
    // an unknown field, so a new member needs its line too.
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Weight", &ProbeNested::Weight);
        b.Field("Steps", &ProbeNested::Steps);
        b.Field("Mode", &ProbeNested::Mode);
    }
};

// Carries a reference to its own type, which lets the sample assets form a ring.
class ProbeSettings : public Platform::Asset {
public:
    float _speed = 0;
    std::string _label;
    ProbeMode _mode = ProbeMode::Slow;
    Platform::Ref<ProbeSettings> _next;
    static void Reflect(Platform::TypeBuilder& b) {
        // The base class adds its own fields first; a derived type has to call it itself, as
        // Reflect is static.
        Asset::Reflect(b);
        b.Field("_speed", &ProbeSettings::_speed);
        b.Field("_label", &ProbeSettings::_label);
        b.Field("_mode", &ProbeSettings::_mode);
        b.Field("_next", &ProbeSettings::_next);
    }
};

// A second asset type, there to be the wrong one wherever a ProbeSettings is expected.
class OtherProbeSettings : public Platform::Asset {
public:
    int _weight = 0;
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("_weight", &OtherProbeSettings::_weight);
    }
};

/// Records its hooks in a shared log ("OnCreate:<object>/<label>").
class ContentProbe : public Platform::Component {
public:
    // Returned by reference and shared by all probes, so the fixture can clear it before each
    // test.
    static std::vector<std::string>& Log();

    float _speed = 0;
    int _count = 0;
    // The narrowest integer here, used to test values that do not fit, such as 300.
    uint8_t _small = 0;
    std::string _label;
    bool _flag = false;
    Platform::Vec3 _offset{0, 0, 0};
    Platform::Vec2 _size{0, 0};
    Platform::Vec2Int _cell{0, 0};
    Platform::Quat _turn{1, 0, 0, 0};
    Platform::Rgba _tint;
    std::vector<Platform::Rgba> _tints;
    ProbeMode _mode = ProbeMode::Slow;
    Platform::Ref<Platform::SceneObject> _target;
    // This and the next field have the same type but are filled in different ways in the sample
    // scene: one by a component's id, the other by the id of its object.
    Platform::Ref<ContentProbe> _partner;
    Platform::Ref<ContentProbe> _partnerByObject;
    Platform::Ref<ProbeSettings> _settings;
    // Refers to a template, not to an object of the scene; the next field refers to a component on
    // that template.
    Platform::Ref<Platform::SceneObject> _prefab;
    Platform::Ref<ContentProbe> _prefabProbe;
    std::vector<Platform::Vec3> _points;
    // Tells a value that was never given apart from a given 0.
    std::optional<float> _limit;
    ProbeNested _nested;
    std::vector<ProbeNested> _nestedList;

    /// What OnCreate saw of the partner's label (empty when none), to show fields are set before hooks.
    std::string _partnerLabelAtCreate;

    // Lists all fields but _partnerLabelAtCreate. That one is left out so that content cannot set
    // it and its value can only come from OnCreate.
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_speed", &ContentProbe::_speed);
        b.Field("_count", &ContentProbe::_count);
        b.Field("_small", &ContentProbe::_small);
        b.Field("_label", &ContentProbe::_label);
        b.Field("_flag", &ContentProbe::_flag);
        b.Field("_offset", &ContentProbe::_offset);
        b.Field("_size", &ContentProbe::_size);
        b.Field("_cell", &ContentProbe::_cell);
        b.Field("_turn", &ContentProbe::_turn);
        b.Field("_tint", &ContentProbe::_tint);
        b.Field("_tints", &ContentProbe::_tints);
        b.Field("_mode", &ContentProbe::_mode);
        b.Field("_target", &ContentProbe::_target);
        b.Field("_partner", &ContentProbe::_partner);
        b.Field("_partnerByObject", &ContentProbe::_partnerByObject);
        b.Field("_settings", &ContentProbe::_settings);
        b.Field("_prefab", &ContentProbe::_prefab);
        b.Field("_prefabProbe", &ContentProbe::_prefabProbe);
        b.Field("_points", &ContentProbe::_points);
        b.Field("_limit", &ContentProbe::_limit);
        b.Field("_nested", &ContentProbe::_nested);
        b.Field("_nestedList", &ContentProbe::_nestedList);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Builds "<object>/<label>" at the time of the call, so a log line shows the label as it was
    // when the hook ran.
    [[nodiscard]] std::string Who() const;
};

}  // namespace Testing
