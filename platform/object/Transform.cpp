/*
 * Keeps a transform's local position, rotation and scale as the source and derives its world
 * values from them on demand. Setters write local values, world setters after converting into the
 * parent's space, and end in MarkChanged, which stamps the change and marks the subtree dirty.
 * World reads under a parent go through UpdateWorld, which brings the ancestors up to date first
 * and caches the result. The linking methods at the end edit only the parent and child links, so
 * their caller has to mark the change.
 */
#include "platform/object/Transform.h"

#include "platform/object/SceneObject.h"

#include <algorithm>
#include <cassert>

namespace Platform {
namespace {
// Shared by all transforms, so stamps of different ones can be compared, as ChangeStamp does up
// the parent chain. Zero is left for a transform never marked.
uint64_t g_changeCounter = 0;
}

Vec3 Transform::LocalEulerAngles() const {
    return Rotations::ToEuler(_localRotation);
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkChanged();
}

void Transform::SetLocalRotation(Quat q) {
    _localRotation = glm::normalize(q);
    MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkChanged();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(Rotations::Euler(degrees));
}

void Transform::SetLocalPositionAndRotation(Vec3 p, Quat q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkChanged();
}

void Transform::SetLocalPose(Vec3 p, Quat q, Vec3 s) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    _localScale = s;
    MarkChanged();
}

bool Transform::ChangeLocalPose(Vec3 p, Quat q, Vec3 s) {
    // The stored rotation is unit length, so the comparison needs q in the same form: (2, 0, 0, 0)
    // would otherwise count as a change from (1, 0, 0, 0).
    q = glm::normalize(q);
    if (p == _localPosition && q == _localRotation && s == _localScale) return false;
    _localPosition = p;
    _localRotation = q;
    _localScale = s;
    MarkChanged();
    return true;
}

// A root's world values are its local ones: read without building the world matrix, which a
// body moved every step would otherwise rebuild at each read.
Vec3 Transform::Position() const {
    if (!_parent) return _localPosition;
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
    if (!_parent) return _localRotation;
    UpdateWorld();
    return _worldRotation;
}

Vec3 Transform::EulerAngles() const {
    return Rotations::ToEuler(Rotation());
}

Vec3 Transform::LossyScale() const {
    if (!_parent) return _localScale;
    UpdateWorld();
    return _lossyScale;
}

void Transform::SetPosition(Vec3 p) {
    _localPosition = _parent ? Platform::TransformPoint(_parent->WorldToLocal(), p) : p;
    MarkChanged();
}

void Transform::SetRotation(Quat q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 90 degrees about Y, a world turn of 120 about Y is stored as 30.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q;
    MarkChanged();
}

void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(Rotations::Euler(degrees));
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    q = glm::normalize(q);
    if (_parent) {
        _localPosition = Platform::TransformPoint(_parent->WorldToLocal(), p);
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * q);
    } else {
        _localPosition = p;
        _localRotation = q;
    }
    MarkChanged();
}

Vec3 Transform::Forward() const {
    return Rotation() * Vectors::Forward;
}
Vec3 Transform::Right() const {
    return Rotation() * Vectors::Right;
}
Vec3 Transform::Up() const {
    return Rotation() * Vectors::Up;
}

void Transform::SetForward(Vec3 forward) {
    SetRotation(Rotations::LookRotation(forward, Vectors::Up));
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 d = worldPoint - Position();
    // The threshold is on the squared length: a point closer than about 1e-6 units gives no usable
    // direction, and the rotation stays as it is.
    if (LengthSquared(d) > 1e-12f) SetRotation(Rotations::LookRotation(d, up));
}

void Transform::Translate(Vec3 worldOffset) {
    SetPosition(Position() + worldOffset);
}

void Transform::Rotate(Vec3 degrees, bool worldSpace) {
    Quat r = Rotations::Euler(degrees);
    // On the left r turns about the world axes, on the right about the object's own axes.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(_localRotation * r);
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return _localToWorld;
}

Mat4 Transform::WorldToLocal() const {
    // Has to come before the flag is tested, since UpdateWorld clears it when it rebuilds the
    // world matrix.
    const Mat4& world = LocalToWorld();
    if (!_worldToLocalValid) {
        _worldToLocal = glm::inverse(world);
        _worldToLocalValid = true;
    }
    return _worldToLocal;
}
Vec3 Transform::TransformPoint(Vec3 local) const {
    return Platform::TransformPoint(LocalToWorld(), local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Platform::TransformPoint(WorldToLocal(), world);
}
Vec3 Transform::TransformDirection(Vec3 local) const {
    return Rotation() * local;
}
Vec3 Transform::InverseTransformDirection(Vec3 world) const {
    return glm::inverse(Rotation()) * world;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    _object->ChangeParent(parent, keepWorld);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children)
        if (c->_object->IsAlive() && c->_object->Name() == name) return c;
    return nullptr;
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>& list = _parent ? _parent->_children : _object->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& list = _parent ? _parent->_children : _object->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts places among the other siblings: moving A to
    // 2 in A, B, C leaves B, C, then puts A last.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::MarkChanged() {
    _changeStamp = ++g_changeCounter;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    if (_worldDirty) return;
    _worldDirty = true;
    for (Transform* c : _children) c->MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    Mat4 local = TranslationRotationScale(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // The parent's caches are read just below, so they must be fresh; this also keeps a clean
        // transform from sitting under a dirty one, which MarkWorldDirty relies on to stop early.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _worldDirty = false;
    _worldToLocalValid = false;
}

void Transform::RemoveFromParentList() {
    if (!_parent) return;
    auto& list = _parent->_children;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _parent = nullptr;
}

// An index that is negative or past the end appends. The former parent must have been left first,
// or its list would still hold this transform.
void Transform::AttachTo(Transform* parent, int index) {
    _parent = parent;
    if (parent) {
        auto& list = parent->_children;
        if (index < 0 || index > static_cast<int>(list.size()))
            list.push_back(this);
        else
            list.insert(list.begin() + index, this);
    }
}

}  // namespace Platform
