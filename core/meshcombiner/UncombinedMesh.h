// UncombinedMesh: keeps its object's mesh out of mesh combining; with IsUncombinedChilds, the
// whole subtree below it stays out too.
#pragma once

#include "platform/object/Component.h"

namespace Core::MeshCombiner {

class UncombinedMesh final : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Platform::Component::Reflect(b);
        b.Field("_isUncombinedChilds", &UncombinedMesh::_isUncombinedChilds);
    }
    /// True when nothing below this object is merged either.
    [[nodiscard]] bool IsUncombinedChilds() const { return _isUncombinedChilds; }
    void SetIsUncombinedChilds(bool value) { _isUncombinedChilds = value; }

private:
    bool _isUncombinedChilds = false;
};

}  // namespace Core::MeshCombiner
