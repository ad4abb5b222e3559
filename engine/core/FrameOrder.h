// The order of a frame, written once. World::Step runs, headless or windowed alike:
//
//   1. Phase::Input      the services of the input phase, in the order below
//   2.                   Start of components new since the last frame, then Update of every
//                        live component (in creation order), then routines
//   3. Phase::Tweens     value animations (their completions may start more)
//   4. Phase::Animation  animators advance and fire their named events
//   5. Phase::Physics    colliders synced, trigger contacts dispatched
//   6.                   LateUpdate (creation order), end-of-frame waits, then destroys
//   7. Phase::Camera     the camera rig gives the main camera this frame's view
//   8. Phase::Render     the frame is drawn (nothing here in a headless run)
//
// Game logic ends with step 6: the camera moves after every object of the frame has moved and
// before anything is drawn, so a frame shows the view of that same frame, and the next
// frame's Update reads the camera where this frame left it.
//
// Services (World::Get<S>()) run their phases in the order of ServiceOrder, whatever order
// they were first used in. Each service names its place with
//   static constexpr ServiceOrder kOrder = ServiceOrder::...;
// A service that has no phase work still has a place, so the list names every service. A
// service's OnPhase is called for the phase its place belongs to only (ServicesOf below). A
// service first made during a phase joins that phase at once when its place is still to come,
// else from the next frame; no service runs twice in one phase.
#pragma once

namespace engine {

enum class Phase { Input, Tweens, Animation, Physics, Camera, Render };

enum class ServiceOrder {
    // Phase::Input: this frame's input is read first; web completions and the sounds' playing
    // state are settled before taps are handed to widgets.
    Input,        // reads this frame's pointer and keys from its source
    WebRequests,  // finishes the web requests that completed since the last frame
    Audio,        // advances the sound backend and syncs the sources' playing state
    Events,       // hands this frame's pointer edges to widgets (taps run before Update)
    // Phase::Tweens, Phase::Animation, Phase::Physics
    Tweens,
    Animator,
    Physics,
    // No phase work: lists that components add themselves to
    Navigation,      // the walkable mesh
    NavObstacles,    // the boxes agents are pushed out of
    NavSources,      // the walkable meshes and terrains a navigation build collects
    RenderRegistry,  // what is drawn, and the world's cameras
    Canvas,          // the canvases' draw lists
    // Phase::Camera, then Phase::Render
    CameraRig,
    Renderer,
};

// The places whose services work in `phase`, first to last.
struct ServiceRange {
    ServiceOrder first;
    ServiceOrder last;
};
constexpr ServiceRange ServicesOf(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return {ServiceOrder::Input, ServiceOrder::Events};
        case Phase::Tweens:
            return {ServiceOrder::Tweens, ServiceOrder::Tweens};
        case Phase::Animation:
            return {ServiceOrder::Animator, ServiceOrder::Animator};
        case Phase::Physics:
            return {ServiceOrder::Physics, ServiceOrder::Physics};
        case Phase::Camera:
            return {ServiceOrder::CameraRig, ServiceOrder::CameraRig};
        case Phase::Render:
            return {ServiceOrder::Renderer, ServiceOrder::Renderer};
    }
    return {ServiceOrder::Input, ServiceOrder::Renderer};
}

}  // namespace engine
