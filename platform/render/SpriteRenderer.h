// SpriteRenderer: a flat textured, tinted rectangle in the object's local X-Y plane (facing its
// -Z side, towards a camera looking along +Z), centred on the object.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Texture.h"

#include <string>
#include <string_view>

namespace Platform {

class SpriteRenderer final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~SpriteRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    /// Content path of the sprite's image ({"asset": "textures/Spark.png"} in content); "" draws a
    /// plain rectangle of the colour.
    [[nodiscard]] const std::string& Sprite() const;
    [[nodiscard]] Texture* SpriteTexture() const { return _sprite.Get(); }
    void SetSprite(Texture* texture) { _sprite = texture; }
    /// Sets the image from a file of the content folder, loaded through the asset store now; throws
    /// ContentError naming the file when it is missing or broken ("" for none).
    void SetSprite(std::string_view contentPath);
    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    /// Width and height in local units (before the object's scale).
    [[nodiscard]] Vec2 Size() const { return _size; }
    void SetSize(Vec2 s) { _size = s; }
    /// Drawn over everything else in the scene pass when true (no depth test).
    [[nodiscard]] bool Overlay() const { return _overlay; }

private:
    Ref<Texture> _sprite;
    Rgba _color = Rgba::White();
    Vec2 _size{1, 1};
    bool _overlay = false;
    bool _registered = false;
};

}  // namespace Platform
