/*
 * Works out an element's rectangle from its parent's at each request and caches no result: rect()
 * asks parentRect(), which asks the parent's rect(), up to an element whose parent object has no
 * RectTransform. The position is held by the Transform alone, and the anchored position is its
 * distance from AnchorReference(). Setters that alter anchors, pivot or size go through
 * ChangeRect, which also raises the counter that tells holders of a HitShape to take a new one.
 * Hit tests carry the screen point into the local frame and compare it with rect().
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

RectTransform* RectTransform::parentRectTransform() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

// In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 200 * 1 - 20 = 180, and a
// pivot of 0.5 puts the left edge at -90. With no parent element the size is sizeDelta alone.
Rect RectTransform::rect() const {
    const Vec2 size = parentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const Rect parent = parentRect();
    const Vec2 fraction = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * fraction;
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 local = transform().localPosition();
    return Vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    const Vec3 local = transform().localPosition();
    const Vec2 p = AnchorReference() + v;
    // Anchors lay out x and y only, so the depth is carried over.
    transform().SetLocalPosition(Vec3(p.x, p.y, local.z));
}

template <class Change>
void RectTransform::ChangeRect(Change change) {
    ++layoutChanges_;
    std::vector<std::pair<RectTransform*, Vec2>> kept;
    // Read before the change, because each anchored position is measured against rectangles that
    // the change may move. The list includes this element and inactive ones.
    for (RectTransform* r : gameObject().GetComponentsInChildren<RectTransform>(true))
        kept.emplace_back(r, r->anchoredPosition());
    change();
    // Sizes do not depend on positions, so the order of restoring does not matter.
    for (auto& [r, position] : kept)
        r->SetAnchoredPosition(position);
}

void RectTransform::SetAnchorMin(Vec2 v) {
    ChangeRect([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vec2 v) {
    ChangeRect([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    ChangeRect([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(Vec2 v) {
    ChangeRect([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vec2 v) {
    // An equal size returns before ChangeRect, so the subtree is not walked and the counter stays
    // put.
    if (v == sizeDelta_) return;
    ChangeRect([&] { sizeDelta_ = v; });
}
void RectTransform::SetSize(Vec2 size) {
    // Solves the formula of rect() for sizeDelta: 180 wanted in a parent 200 wide with anchors 0
    // and 1 stores -20.
    SetSizeDelta(size - parentRect().size() * (anchorMax_ - anchorMin_));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(Vec3(r.x, r.y, 0.0f)),
            t.TransformPoint(Vec3(r.x, r.y + r.height, 0.0f)),
            t.TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f)),
            t.TransformPoint(Vec3(r.x + r.width, r.y, 0.0f))};
}

namespace {

// The point of the plane local z = 0 on the viewing line screen + t·(0, 0, 1). One function
// for every hit test, so that each gives the same answer for the same matrix.
bool LocalPointUnder(const Mat4& toLocal, Vec2 screen, Vec2& local) {
    const Vec4 origin = toLocal * Vec4(screen, 0.0f, 1.0f);
    const Vec4 along = toLocal * Vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // With almost no local z along the line, it runs parallel to the plane, and the division below
    // would give a huge or infinite t.
    if (std::abs(along.z) < 1e-6f) return false;
    const float t = -origin.z / along.z;
    local = Vec2(origin.x + t * along.x, origin.y + t * along.y);
    return true;
}

// A zero scale (an element popping in from nothing) has no inverse and covers no point.
bool Singular(const Transform& t) {
    return std::abs(glm::determinant(t.localToWorldMatrix())) < 1e-12f;
}

}  // namespace

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    if (Singular(transform())) return false;
    return LocalPointUnder(transform().worldToLocalMatrix(), screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

RectTransform::HitShape RectTransform::HitArea() const {
    HitShape shape;
    shape.flat = Singular(transform());
    // Leaves before the inverse matrix is asked for; Contains tests flat first, so the default
    // matrix and rectangle are not used.
    if (shape.flat) return shape;
    shape.toLocal = transform().worldToLocalMatrix();
    shape.rect = rect();
    return shape;
}

bool RectTransform::HitShape::Contains(Vec2 screen) const {
    Vec2 local;
    return !flat && LocalPointUnder(toLocal, screen, local) && rect.Contains(local);
}

void RectTransform::OnDisable() {
    ++layoutChanges_;
}

}  // namespace engine
