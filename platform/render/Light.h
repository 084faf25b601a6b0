// Light: the scene's directional light (the sun), shining along its object's forward axis, with
// a shadow map, and the ambient light that fills what the sun does not reach.
#pragma once

#include "platform/object/Component.h"

namespace Platform {

class Light final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~Light() override;

    void OnEnable() override;
    void OnDisable() override;

    /// The direction the light travels (unit, world space).
    [[nodiscard]] Vec3 Direction() const;
    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    [[nodiscard]] float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    /// Light added everywhere, lit or shadowed.
    [[nodiscard]] Rgba AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(Rgba c) { _ambientColor = c; }
    [[nodiscard]] bool Shadows() const { return _shadows; }
    void SetShadows(bool on) { _shadows = on; }
    /// 0 (no darkening) .. 1 (shadowed surfaces get ambient light only).
    [[nodiscard]] float ShadowStrength() const { return _shadowStrength; }
    /// Shadows are drawn this far (world units) in front of the camera.
    [[nodiscard]] float ShadowDistance() const { return _shadowDistance; }
    void SetShadowDistance(float d) { _shadowDistance = d; }

private:
    Rgba _color{1.f, 0.96f, 0.88f, 1.f};
    float _intensity = 1.f;
    Rgba _ambientColor{0.35f, 0.38f, 0.45f, 1.f};
    bool _shadows = true;
    float _shadowStrength = 1.f;
    float _shadowDistance = 60.f;
    bool _registered = false;
};

}  // namespace Platform
