// Plays named states on its object's rig. Each state has a clip (AnimationClip): the clip's
// pose function poses the rig, and its events call OnAnimationEvent(name) on every enabled
// component of this object (not of children or parents), in component order.
//
// Timing. The AnimatorSystem service advances every live animator once per frame in
// Phase::Animation by Time::deltaTime (game time) × speed. A frame moves the clip time from
// a to b; an event at clip time t is raised for every pass in which t lies in (a, b], and an
// event at time 0 also when the state begins, so each event is raised exactly once per pass
// however long the frame and however high the speed, in time order (events at the same time
// in the order they were given). A looping clip wraps; one that does not loop stops at its
// end, raises its events once and holds its last pose.
//
// Switching. Play and CrossFade start the new state from its beginning at the next advance
// (a state begun in Update advances in the same frame). A switch made while events are being
// raised (an event handler calling Play or CrossFade) stops the rest of the old state's
// events for that frame; the new state is posed at its start and runs from the next frame.
// A state that is fading out raises no more events.
//
// Poses. A channel (local position, rotation or scale of one bone) that any state of this
// animator has set is owned by the animator from then on: each frame it gets the current
// pose's value, or the bone's rest value (its value when the animator first posed it) when
// the current pose leaves it unset, so a limb that only one state moves returns to rest
// when another state plays. Channels never posed are left alone.
//
// Cross-fade blend. Over the fade (seconds of playback, scaled by speed) the weight w goes
// linearly from 0 to 1 and every owned channel becomes lerp(old, new, w) (rotations by
// shortest slerp), each side being its pose's value or the rest value. When the fade ends
// only the new pose is applied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    // Playback rate of the current state and of fades; 1 is the clip's own rate. Values
    // below 0 count as 0 (paused).
    float speed = 1.0f;

    // Adds a state or replaces the clip of the state of that name. A clip whose length is
    // not above 0 is refused with an error line. Event times are clamped to [0, length].
    // The first state added is the default one, entered when the animator first advances
    // with nothing playing.
    void AddState(std::string name, AnimationClip clip);
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }

    // Starts `state` from its beginning, also when it is already playing; ends any fade.
    // An unknown name logs an error and changes nothing.
    void Play(std::string_view state);
    // Fades from what is playing to `state` (started from its beginning) over `seconds`.
    // A fade to the state already playing (or already faded to) changes nothing; with
    // nothing playing or `seconds` ≤ 0 it is Play. Unknown names as Play.
    void CrossFade(std::string_view state, float seconds);

    // The state last started (the target of a running fade); empty before any.
    std::string_view currentState() const;
    bool IsInState(std::string_view name) const;
    // Time in the current state in clip lengths: a looping clip counts its passes (2.25 is
    // a quarter into the third pass); one that does not loop stays in [0, 1].
    float normalizedTime() const;
    bool isInTransition() const { return fading_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct State {
        std::string name;
        AnimationClip clip;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;   // seconds into the state, unwrapped; clamped at the end if not looping
        bool begun = false;  // false until the first advance, whose events include time 0
    };
    struct Occurrence {
        double at = 0.0;
        std::string name;
    };
    // What one animator's events of a frame are collected and raised in. The service lends
    // one set to every animator in turn, so the lists grow to the largest frame once and
    // are reused by all: entries past `count` are kept only for their storage.
    struct EventBuffers {
        std::vector<Occurrence> events;
        std::size_t count = 0;
        std::vector<Ref<Component>> receivers;
    };

    // Called by the service once per frame with the frame's game time.
    void Advance(float deltaSeconds, EventBuffers& buffers);
    int FindState(std::string_view name) const;
    double Clamped(const Playback& p, double time) const;
    float ClipPosition(const Playback& p) const;
    void CollectEvents(const Playback& p, double from, double to, EventBuffers& out) const;
    void RaiseEvents(unsigned generation, EventBuffers& buffers);
    // The bone's value before the animator first posed it, and which channels it owns.
    struct Rest {
        Ref<GameObject> bone;
        Transform* transform = nullptr;  // the bone's, while `bone` lives
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        bool ownsPosition = false;
        bool ownsRotation = false;
        bool ownsScale = false;
        // This frame's channel of the bone in to_ and from_; -1: that pose leaves it unset.
        int to = -1;
        int from = -1;
        // Kept in entry k for channel k of to_ and from_ (a pose sets no more bones than
        // there are entries): the entry that held channel k's bone last frame.
        std::size_t toHint = 0;
        std::size_t fromHint = 0;
        // The rotation last handed to the transform and what the transform made of it, so
        // that the same rotation again, onto a bone nobody turned since, is not written.
        bool wrote = false;
        Quat given{1.0f, 0.0f, 0.0f, 0.0f};
        Quat stored{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void EvaluatePose(const Playback& p, Pose& out);
    // Takes ownership of the channels `pose` sets and notes in `slot` of each rest entry
    // which channel is its bone's, using and updating the entries' `hint`.
    void Own(const Pose& pose, int Rest::*slot, std::size_t Rest::*hint);
    void ApplyPose();
    // Writes the owned channels, blended with weight `w` toward to_ while fading.
    template <bool kFading>
    void WriteBones(float w);

    std::vector<State> states_;
    Playback current_;
    Playback fadeFrom_;
    bool fading_ = false;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    unsigned generation_ = 0;  // bumped by every switch, so a dispatch can tell it was cut
    Pose from_;
    Pose to_;
    std::vector<Rest> rest_;
};

}  // namespace engine
