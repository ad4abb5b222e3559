/*
 * Enters enabled cameras in the world's render registry, which supplies the main one, and converts
 * between world, view and screen space. WorldToScreenPoint goes through both matrices, while
 * ScreenToWorldPoint undoes them with plain trigonometry; both divide by the Screen size, so it
 * must not be zero.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Camera::OnEnable() {
    world().Get<RenderRegistry>().Add(this);
}
void Camera::OnDisable() {
    // A world without a registry has nothing to remove from.
    if (RenderRegistry* registry = world().Find<RenderRegistry>()) registry->Remove(this);
}

Camera* Camera::main() {
    const World* world = World::current();
    return world ? main(*world) : nullptr;
}

Camera* Camera::main(const World& world) {
    const RenderRegistry* registry = world.Find<RenderRegistry>();
    return registry ? registry->mainCamera() : nullptr;
}

Mat4 Camera::viewMatrix() const {
    // Mirror z so the left-handed world maps onto OpenGL's right-handed view space.
    const Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    const Transform& t = transform();
    // Unit scale keeps the object's own scale out of the view.
    const Mat4 camWorld = TRS(t.position(), t.rotation(), Vec3(1.0f));
    return flip * glm::inverse(camWorld);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix(w / h) * view;
    // w equals the distance in front, so zero means a point in the camera's own plane, which has
    // no projection.
    if (clip.w == 0.0f) return Vec3(0.0f, 0.0f, 0.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, -view.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float ndcX = screen.x / w * 2.0f - 1.0f, ndcY = screen.y / h * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // This is the object's own space with +z forward, so no flip is needed. At 60 degrees tanHalf
    // is about 0.577, so the top edge at distance 10 lies 5.77 up.
    const Vec3 local(ndcX * tanHalf * (w / h) * screen.z, ndcY * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

}  // namespace engine
