// Rebuilds the world's navigation mesh, on request, from the registered NavSources inside
// a box that follows a tracked transform (in steps of a tenth of the box size).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"

class LocalNavMeshBuilder : public engine::Component {
public:
    static inline LocalNavMeshBuilder* instance = nullptr;

    // The object whose position the box follows; set in the scene, own object when unset.
    engine::Ref<engine::GameObject> m_Tracked;
    engine::Vec3 m_Size{80.0f, 20.0f, 80.0f};
    engine::NavBuildSettings m_Settings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Rebuilds at once (the asynchronous form is not used by the game and builds at once too).
    void UpdateNavMesh(bool asyncUpdate = false);
    engine::Bounds QuantizedBounds() const;
    static engine::Vec3 Quantize(engine::Vec3 v, engine::Vec3 quant);

    const std::vector<engine::NavBuildSource>& sources() const { return m_Sources; }

private:
    std::vector<engine::NavBuildSource> m_Sources;
};
