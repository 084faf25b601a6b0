// SpriteRenderer: a flat textured, tinted rectangle in the object's local X-Y plane (facing its
// -Z side, towards a camera looking along +Z), centred on the object.
#pragma once

#include "platform/object/Component.h"

#include <string>

namespace Platform {

class SpriteRenderer final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~SpriteRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Content path of the sprite's image; "" draws a plain rectangle of the colour.
    [[nodiscard]] const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string contentPath) { _sprite = std::move(contentPath); }
    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    /// Width and height in local units (before the object's scale).
    [[nodiscard]] Vec2 Size() const { return _size; }
    void SetSize(Vec2 s) { _size = s; }
    /// Drawn over everything else in the scene pass when true (no depth test).
    [[nodiscard]] bool Overlay() const { return _overlay; }

private:
    std::string _sprite;
    Rgba _color = Rgba::White();
    Vec2 _size{1, 1};
    bool _overlay = false;
    bool _registered = false;
};

}  // namespace Platform
