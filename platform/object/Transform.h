// Transform: an object's placement (local position, rotation and scale relative to its parent)
// and its place in the hierarchy (parent and ordered children). World values are derived and cached.
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

class Transform {
public:
    [[nodiscard]] SceneObject& GetObject() const { return *_object; }

    [[nodiscard]] Vec3 LocalPosition() const { return _localPosition; }
    [[nodiscard]] Quat LocalRotation() const { return _localRotation; }
    [[nodiscard]] Vec3 LocalScale() const { return _localScale; }
    /// Local Euler angles in degrees (each 0..360).
    [[nodiscard]] Vec3 LocalEulerAngles() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees);
    void SetLocalPositionAndRotation(Vec3 p, Quat q);
    /// Sets position, rotation and scale together, marking the transform (and its children) changed once.
    void SetLocalPose(Vec3 p, Quat q, Vec3 s);
    /// SetLocalPose for code that sets a pose again and again: leaves the transform, its children
    /// and its change stamp alone when it already holds exactly these values. True when it wrote.
    bool ChangeLocalPose(Vec3 p, Quat q, Vec3 s);

    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    [[nodiscard]] Vec3 EulerAngles() const;
    /// The product of the scales up the hierarchy (exact only without rotated non-uniform scales).
    [[nodiscard]] Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 p, Quat q);

    [[nodiscard]] Vec3 Forward() const;
    [[nodiscard]] Vec3 Right() const;
    [[nodiscard]] Vec3 Up() const;
    /// Turns the object so its forward points along `forward` (world space).
    void SetForward(Vec3 forward);
    /// Turns the object to face a world point.
    void LookAt(Vec3 worldPoint, Vec3 up = Vectors::Up);
    /// Moves by a world-space offset.
    void Translate(Vec3 worldOffset);
    /// Rotates by Euler angles in degrees, in local space (false) or world space (true).
    void Rotate(Vec3 degrees, bool worldSpace = false);

    [[nodiscard]] const Mat4& LocalToWorld() const;
    [[nodiscard]] Mat4 WorldToLocal() const;
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
    [[nodiscard]] Vec3 TransformDirection(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformDirection(Vec3 world) const;

    [[nodiscard]] Transform* Parent() const { return _parent; }
    [[nodiscard]] Transform& Root();
    /// Moves under a new parent (null: to the scene root). With keepWorld the world placement is
    /// kept; otherwise the local values are. The object becomes the parent's last child.
    void SetParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] int ChildCount() const { return static_cast<int>(_children.size()); }
    [[nodiscard]] Transform& Child(int index) const { return *_children.at(static_cast<size_t>(index)); }
    [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
    /// The first direct child with this name, or null.
    [[nodiscard]] Transform* Find(std::string_view name) const;
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    /// Increases whenever the world placement of this transform changes (also by a parent's move).
    /// Read up the parent chain: the latest change of this transform or of an ancestor.
    /// When this transform's own values (or its parent) were last set, ancestors' moves aside.
    [[nodiscard]] uint64_t OwnChangeStamp() const { return _changeStamp; }
    [[nodiscard]] uint64_t ChangeStamp() const {
        uint64_t stamp = _changeStamp;
        for (const Transform* p = _parent; p; p = p->_parent) stamp = p->_changeStamp > stamp ? p->_changeStamp : stamp;
        return stamp;
    }

private:
    friend class SceneObject;
    friend class Engine;
    explicit Transform(SceneObject& object) : _object(&object) {}

    void MarkChanged();
    void MarkWorldDirty();
    void UpdateWorld() const;
    void RemoveFromParentList();
    void AttachTo(Transform* parent, int index);

    // What a change and a read of the stamp touch comes first, within a cache line or two (the
    // physics step reads and writes thousands of transforms).
    SceneObject* _object;
    Transform* _parent = nullptr;
    // When this transform itself was last set or moved to another parent (ChangeStamp adds the
    // ancestors' changes).
    uint64_t _changeStamp = 0;
    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    // A dirty transform's descendants are all dirty too, so marking stops at one already dirty:
    // a bone set every frame under a root moved every step costs one walk, not one per change.
    mutable bool _worldDirty = true;
    std::vector<Transform*> _children;

    mutable Mat4 _localToWorld{1.f};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _lossyScale{1, 1, 1};
    // The inverse of _localToWorld, made when first asked after the world matrix changed: a parent
    // that stays put is inverted once, not at every move of a child in world space.
    mutable bool _worldToLocalValid = false;
    mutable Mat4 _worldToLocal{1.f};
};

}  // namespace Platform
