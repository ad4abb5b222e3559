/*
 * Keeps a tree of local poses and derives world values from it on demand. Setters store a local
 * value and mark the affected caches dirty down the subtree; getters recurse up the parent chain,
 * refresh what is dirty and clear its bit. World setters convert into the parent's space and go
 * through the local setters. Changes to the tree also stamp a new version on every ancestor and,
 * on a new parent, tell the owner to refresh its active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Sets the bits here and in the descendants. Code that writes a local field directly must call
// this too, or the getters go on returning stale values.
void Transform::MarkDirty(unsigned char what) {
    // Reading a cached value cleans it in every ancestor first, so a transform dirty in some
    // respect has descendants dirty in it too: the walk stops there.
    if ((dirty_ & what) == what) return;
    dirty_ |= what;
    ++poseChanges_;
    for (Transform* c : children_)
        c->MarkDirty(what);
}

void Transform::NoteTreeChange() {
    // One count for the world, so that no two states of any subtree share a version.
    const std::uint64_t version = ++owner_->world().treeVersion_;
    // Only this transform and its ancestors are stamped; subtrees below or beside it keep their
    // version.
    for (Transform* t = this; t; t = t->parent_)
        t->subtreeVersion_ = version;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty(kMatrix);
}
void Transform::SetLocalRotation(Quat r) {
    // Normalizing here keeps rounding from building up over repeated turns, and lets a root return
    // its local rotation as its world rotation unchanged.
    localRotation_ = glm::normalize(r);
    // A turn also moves the children, so the matrix goes stale with the rotation, while lossy
    // scale is unaffected.
    MarkDirty(kMatrix | kRotation);
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty(kMatrix | kScale);
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_ & kMatrix) {
        const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
        // The parent call cleans the whole chain above before this bit is cleared, which is what
        // MarkDirty's early stop relies on.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ &= static_cast<unsigned char>(~kMatrix);
        inverseKnown_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Must come before the test below, because refreshing the matrix is what discards an outdated
    // inverse.
    const Mat4& world = localToWorldMatrix();
    if (!inverseKnown_) {
        inverse_ = glm::inverse(world);
        inverseKnown_ = true;
    }
    return inverse_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    if (dirty_ & kRotation) {
        worldRotation_ =
            parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        dirty_ &= static_cast<unsigned char>(~kRotation);
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (dirty_ & kScale) {
        worldScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
        dirty_ &= static_cast<unsigned char>(~kScale);
    }
    return worldScale_;
}

void Transform::SetPosition(Vec3 p) {
    // With an unrotated parent at (10, 0, 0) of scale 2, a world target of (14, 0, 0) is stored as
    // local (2, 0, 0).
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(Quat r) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // A target at this very position gives no direction, so the rotation is left as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A transform cannot become its own descendant.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;
    }
    // Read before relinking, since afterwards the caches would be computed against the new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // The old ancestors must be stamped while still linked; the call at the end reaches only
        // the new chain.
        parent_->NoteTreeChange();
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent's
        // scale is 0 no local value could restore it, so the world value is stored undivided.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        dirty_ = 0;  // force MarkDirty to walk the subtree
        MarkDirty(kAll);
        SetRotation(worldRot);
        SetPosition(worldPos);
    } else {
        dirty_ = 0;
        MarkDirty(kAll);
    }
    NoteTreeChange();
    // Comes last because the refresh reads the new parent's active state and may run component
    // hooks, which then see the finished tree.
    owner_->OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// For "arm/hand" it takes the first child named "arm", then that one's first child named "hand".
// Inactive objects are found too, an empty path gives this transform, and a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->gameObject().name == step) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Taken out first, so `index` counts places among the other siblings: moving A to 2 in A, B, C
    // gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    NoteTreeChange();
}

void Transform::SetAsLastSibling() {
    // The huge index is clamped to the end of the list.
    SetSiblingIndex(1 << 30);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
