// Small scenes for the collision tests: objects with one collider each, and a component
// that writes every trigger contact it hears into a shared log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace testsupport {

// "receiver+other" for an enter, "receiver-other" for an exit, each with the frame number
// when `withFrame` is set ("receiver+other@12").
struct ContactLog {
    std::vector<std::string> lines;
    bool withFrame = false;
};

class ContactRecorder : public engine::Component {
public:
    explicit ContactRecorder(ContactLog& log) : log_(&log) {}
    void OnTriggerEnter(engine::Collider& other) override { Write('+', other); }
    void OnTriggerExit(engine::Collider& other) override { Write('-', other); }

    // Runs after the line is written, inside the callback.
    std::function<void(engine::Collider&)> onEnter;

private:
    void Write(char sign, engine::Collider& other) {
        std::string line = gameObject().name + sign + other.gameObject().name;
        if (log_->withFrame) line += "@" + std::to_string(engine::Time::frameCount);
        log_->lines.push_back(std::move(line));
        if (sign == '+' && onEnter) onEnter(other);
    }
    ContactLog* log_;
};

inline engine::GameObject* MakeObject(engine::World& world, const std::string& name,
                                      engine::Vec3 position) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform().SetPosition(position);
    return go;
}

inline engine::BoxCollider* AddBox(engine::GameObject* go, engine::Vec3 size,
                                   bool trigger = false) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

inline engine::SphereCollider* AddSphere(engine::GameObject* go, float radius,
                                         bool trigger = false) {
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
}

inline engine::CapsuleCollider* AddCapsule(engine::GameObject* go, float radius, float height,
                                           engine::CapsuleCollider::Direction direction,
                                           bool trigger = false) {
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    capsule->direction = direction;
    capsule->isTrigger = trigger;
    return capsule;
}

}  // namespace testsupport
