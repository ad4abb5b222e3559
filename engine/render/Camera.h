// A perspective camera looking along its object's +z with +y up; the world has +x to the
// right of such a viewer (left-handed, as the game's positions are written).
// A world's main camera is its first enabled camera marked `isMain` (or its first enabled
// one); each world keeps its own list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    Vec4 backgroundColor{0.55f, 0.80f, 0.95f, 1.0f};
    bool isMain = true;

    // The main camera of the current world, or of `world`; null when it has none.
    static Camera* main();
    static Camera* main(const World& world);

    // World → view space with the camera at the origin looking down −z (OpenGL's view).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // Pixels with origin lower left; z is the distance in front of the camera (negative
    // behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point on the ray through a screen pixel at distance z in front.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
