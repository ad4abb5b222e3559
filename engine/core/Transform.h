// Position, rotation and scale of one GameObject, relative to its parent, and its ordered
// children. Owned by its GameObject; never outlives it. The world matrix, rotation and lossy
// scale are cached and computed again only after a change of this transform or of one up its
// parent chain, in the same order of operations as when computed afresh.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    // Scale in world space, assuming no skew (products of the scales up the chain).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    // Turns so that +z points at `target` (world space), +y leaning toward `worldUp`.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    void LookAt(const Transform& target, Vec3 worldUp = Vec3(0, 1, 0)) {
        LookAt(target.position(), worldUp);
    }
    void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
    void Rotate(Vec3 localEulerDegrees) {
        SetLocalRotation(localRotation_ * Euler(localEulerDegrees));
    }

    Transform* parent() const { return parent_; }
    // Re-parents (nullptr: to the root). With worldPositionStays the world pose is kept;
    // otherwise the local values are kept and the world pose follows the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();

    int childCount() const { return static_cast<int>(children_.size()); }
    // Makes room for `count` children in all, so that children joining up to that many grow
    // no list (an owner that knows how many children this transform gets calls it once).
    void ReserveChildren(int count) {
        if (count > 0) children_.reserve(static_cast<std::size_t>(count));
    }
    // The child at `index`, or nullptr when out of range.
    Transform* GetChild(int index) const;
    // A descendant by path of names separated by '/', each step a direct child.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // Changes whenever an object or component in this subtree is created or freed, or an
    // object enters, leaves or moves inside it (see World::treeVersion).
    std::uint64_t subtreeVersion() const { return subtreeVersion_; }
    // Grows whenever the world pose or lossy scale may have changed since they were last
    // read (a change of this transform, of one up its parent chain, or a new parent). While
    // it stays the same after a read of position, rotation and lossy scale, those still are
    // what that read returned.
    std::uint64_t poseChanges() const { return poseChanges_; }

private:
    friend class GameObject;
    friend class World;
    // What a change invalidates, here and in every descendant.
    enum Dirty : unsigned char { kMatrix = 1, kRotation = 2, kScale = 4, kAll = 7 };
    void MarkDirty(unsigned char what);
    void NoteTreeChange();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};  // of world_, when inverseKnown_
    mutable bool inverseKnown_ = false;
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable unsigned char dirty_ = kAll;
    std::uint64_t subtreeVersion_ = 0;
    std::uint64_t poseChanges_ = 0;
};

}  // namespace engine
