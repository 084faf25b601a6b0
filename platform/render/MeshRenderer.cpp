/*
 * Ties an object's mesh to its materials and keeps the component listed with the RenderService
 * while it is enabled. A slot can hold a shared material and, once GetMaterial has been called, a
 * private copy that DrawnMaterial prefers. Assigning shared materials drops the copies they
 * replace.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/object/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderService.h"

#include <stdexcept>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::MeshRenderer);

void MeshRenderer::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_materials", &MeshRenderer::_materials);
    b.Field("_castShadows", &MeshRenderer::_castShadows);
}

MeshRenderer::~MeshRenderer() {
    // Covers destruction without a prior OnDisable; when Find gives null there is no list left to
    // leave.
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void MeshRenderer::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void MeshRenderer::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

Material* MeshRenderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials[0].Get();
}

std::vector<Material*> MeshRenderer::SharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& m : _materials) out.push_back(m.Get());
    return out;
}

void MeshRenderer::SetSharedMaterial(Material& material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials[0] = Ref<Material>(material);
    // Otherwise the old copy would still win in DrawnMaterial. Copies in other slots stay.
    if (!_ownMaterials.empty()) _ownMaterials[0].reset();
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.clear();
    for (Material* m : materials) _materials.emplace_back(m);
    _ownMaterials.clear();
}

Material& MeshRenderer::GetMaterial(size_t index) {
    // Grows before the slot is checked; a throw below leaves an empty entry, which DrawnMaterial
    // treats as no copy.
    if (_ownMaterials.size() <= index) _ownMaterials.resize(index + 1);
    if (!_ownMaterials[index]) {
        Material* shared = index < _materials.size() ? _materials[index].Get() : nullptr;
        if (!shared)
            throw std::out_of_range("MeshRenderer::GetMaterial: no material in slot " + std::to_string(index) + " of " +
                                    Path());
        // From here on, changes to the shared material no longer reach this slot.
        _ownMaterials[index] = shared->Copy();
        _ownMaterials[index]->SetName(shared->Name() + " (Instance)");
    }
    return *_ownMaterials[index];
}

const Material* MeshRenderer::DrawnMaterial(size_t index) const {
    if (index < _ownMaterials.size() && _ownMaterials[index]) return _ownMaterials[index].get();
    return index < _materials.size() ? _materials[index].Get() : nullptr;
}

MeshFilter* MeshRenderer::Filter() const {
    // Looked up on first use and then kept. While none is found, each call searches again, so a
    // filter added later is picked up.
    MeshFilter* f = _filter.Get();
    if (!f) {
        f = GetComponent<MeshFilter>();
        _filter = Ref<MeshFilter>(f);
    }
    return f;
}

}  // namespace Platform
