/*
 * Keeps a text in the renderer's list between OnEnable and OnDisable, and names the fields that
 * reflection sees; _registered is runtime state and stays out of them.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/RenderService.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::TextMesh);

void TextMesh::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_text", &TextMesh::_text);
    b.Field("_color", &TextMesh::_color);
    b.Field("_characterSize", &TextMesh::_characterSize);
    b.Field("_anchor", &TextMesh::_anchor);
    b.Field("_facesCamera", &TextMesh::_facesCamera);
}

TextMesh::~TextMesh() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
    // renderer's list.
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void TextMesh::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void TextMesh::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

}  // namespace Platform
