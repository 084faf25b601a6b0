// MeshRenderer: draws the mesh of the object's MeshFilter with one material per submesh. The
// materials set by content are shared; GetMaterial() makes this renderer's own copy on first use
// so that changing it leaves the shared material (and every other renderer using it) alone.
#pragma once

#include "platform/object/Component.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class MeshFilter;

class MeshRenderer final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~MeshRenderer() override;

    void OnEnable() override;
    void OnDisable() override;

    /// The first shared material, or null.
    [[nodiscard]] Material* SharedMaterial() const;
    /// The shared materials, one per submesh (the last one repeats for extra submeshes).
    [[nodiscard]] std::vector<Material*> SharedMaterials() const;
    /// Sets slot 0 (or every slot) to a shared material; drops this renderer's own copies.
    void SetSharedMaterial(Material& material);
    void SetSharedMaterials(const std::vector<Material*>& materials);

    /// This renderer's own copy of material slot `index`, made from the shared one on first call;
    /// throws std::out_of_range naming the object when the slot has no material. The copy lives as
    /// long as the renderer.
    [[nodiscard]] Material& GetMaterial(size_t index = 0);
    /// The material drawn in slot `index`: the own copy when there is one, else the shared one; null when none.
    [[nodiscard]] const Material* DrawnMaterial(size_t index) const;
    [[nodiscard]] size_t MaterialCount() const { return _materials.size(); }

    /// The sibling MeshFilter, or null.
    [[nodiscard]] MeshFilter* Filter() const;
    [[nodiscard]] bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

private:
    friend class RenderService;

    std::vector<Ref<Material>> _materials;
    bool _castShadows = true;
    std::vector<std::unique_ptr<Material>> _ownMaterials;
    mutable Ref<MeshFilter> _filter;
    bool _registered = false;
    int32_t _renderSlot = -1;  // place in the renderer's list while registered
};

}  // namespace Platform
