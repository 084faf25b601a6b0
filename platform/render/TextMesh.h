// TextMesh: a line (or lines, split at '\n') of world-space text in the object's local X-Y plane,
// read from its -Z side, drawn with the game's font (DejaVu Sans); or, as a billboard, facing the camera.
#pragma once

#include "platform/object/Component.h"

#include <string>

namespace Platform {

PLATFORM_ENUM(TextAnchor, Left, Center, Right)

class TextMesh final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~TextMesh() override;

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba c) { _color = c; }
    /// Height of a line of capitals in local units.
    [[nodiscard]] float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float s) { _characterSize = s; }
    /// Which end of each line sits at the object's origin (vertically the lines are centred).
    [[nodiscard]] TextAnchor Anchor() const { return _anchor; }
    void SetAnchor(TextAnchor a) { _anchor = a; }
    /// When set, the text turns to face each camera that draws it (kept upright on the camera's
    /// screen), at the object's position and scale; its own rotation is not used.
    [[nodiscard]] bool FacesCamera() const { return _facesCamera; }
    void SetFacesCamera(bool faces) { _facesCamera = faces; }

private:
    std::string _text;
    Rgba _color = Rgba::White();
    float _characterSize = 1.f;
    TextAnchor _anchor = TextAnchor::Center;
    bool _facesCamera = false;
    bool _registered = false;
};

}  // namespace Platform
