#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The channel of `bone`, looked for at `hint` first: a clip sets its bones in the same
// order every frame, so the bone of rest entry k is usually channel k.
const Pose::Channel* FindChannel(const Pose& pose, const Transform& bone, std::size_t hint) {
    const std::vector<Pose::Channel>& channels = pose.channels();
    if (hint < channels.size() && channels[hint].bone == &bone) return &channels[hint];
    return pose.Find(bone);
}

}  // namespace

void Animator::AddState(std::string name, AnimationClip clip) {
    if (!(clip.length > 0.0f)) {
        Log::Error("Animator on '" + gameObject().name + "': state \"" + name +
                   "\" has a clip length that is not above 0; state not added");
        return;
    }
    for (AnimationEvent& e : clip.events)
        e.time = std::clamp(e.time, 0.0f, clip.length);
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    const int existing = FindState(name);
    if (existing >= 0) {
        states_[static_cast<std::size_t>(existing)].clip = std::move(clip);
        return;
    }
    states_.push_back(State{std::move(name), std::move(clip)});
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animator::Play(std::string_view state) {
    const int index = FindState(state);
    if (index < 0) {
        Log::Error("Animator on '" + gameObject().name + "': no state \"" + std::string(state) +
                   "\"");
        return;
    }
    fading_ = false;
    current_ = Playback{index, 0.0, false};
    ++generation_;
}

void Animator::CrossFade(std::string_view state, float seconds) {
    const int index = FindState(state);
    if (index < 0 || seconds <= 0.0f || current_.state < 0) {
        Play(state);
        return;
    }
    if (index == current_.state) return;
    fadeFrom_ = current_;
    current_ = Playback{index, 0.0, false};
    fading_ = true;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0.0;
    ++generation_;
}

std::string_view Animator::currentState() const {
    if (current_.state < 0) return {};
    return states_[static_cast<std::size_t>(current_.state)].name;
}

bool Animator::IsInState(std::string_view name) const {
    return current_.state >= 0 && currentState() == name;
}

float Animator::normalizedTime() const {
    if (current_.state < 0) return 0.0f;
    const AnimationClip& clip = states_[static_cast<std::size_t>(current_.state)].clip;
    return static_cast<float>(current_.time / static_cast<double>(clip.length));
}

double Animator::Clamped(const Playback& p, double time) const {
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    return clip.loop ? time : std::min(time, static_cast<double>(clip.length));
}

float Animator::ClipPosition(const Playback& p) const {
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    const double length = static_cast<double>(clip.length);
    const double t = clip.loop ? std::fmod(p.time, length) : p.time;
    return static_cast<float>(std::clamp(t / length, 0.0, 1.0));
}

void Animator::Advance(float deltaSeconds) {
    if (current_.state < 0) {
        if (states_.empty()) return;
        current_ = Playback{0, 0.0, false};
    }
    const double step =
        static_cast<double>(deltaSeconds) * std::max(0.0, static_cast<double>(speed));
    if (fading_) {
        fadeFrom_.time = Clamped(fadeFrom_, fadeFrom_.time + step);
        fadeElapsed_ += step;
    }
    // Any negative start lets an event at time 0 count for the state's first advance.
    const double from = current_.begun ? current_.time : -1.0;
    current_.time = Clamped(current_, current_.time + step);
    current_.begun = true;
    CollectEvents(current_, from, current_.time);
    RaiseEvents(generation_);
    if (!isActiveAndEnabled()) return;
    ApplyPose();
}

void Animator::CollectEvents(const Playback& p, double from, double to) {
    pending_.clear();
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    const double length = static_cast<double>(clip.length);
    for (const AnimationEvent& e : clip.events) {
        const double t = static_cast<double>(e.time);
        if (!clip.loop) {
            if (from < t && t <= to) pending_.push_back(Occurrence{t, e.name});
            continue;
        }
        // Passes k with from < t + k·length ≤ to. Adjacent frames share their boundary value
        // and compute the same floor for it, so no pass is counted twice or skipped.
        const double first = std::max(0.0, std::floor((from - t) / length) + 1.0);
        const double last = std::floor((to - t) / length);
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): whole numbers, exact
        for (double k = first; k <= last; k += 1.0) {
            pending_.push_back(Occurrence{t + k * length, e.name});
        }
    }
    // Events are sorted by time, so a stable sort keeps equal times in their given order. An
    // insertion sort is stable too, and unlike std::stable_sort needs no buffer of its own
    // (a frame raises a handful of events at most).
    for (std::size_t i = 1; i < pending_.size(); ++i) {
        for (std::size_t j = i; j > 0 && pending_[j].at < pending_[j - 1].at; --j)
            std::swap(pending_[j], pending_[j - 1]);
    }
}

void Animator::RaiseEvents(unsigned generation) {
    // Handlers may switch state, add states or change the object: work on copies, and stop
    // as soon as this animator no longer plays the state whose events these are.
    // The buffers are lent out for the dispatch and handed back after it, so that frame after
    // frame no allocation is made (a nested dispatch works in buffers of its own).
    std::vector<Occurrence> events = std::move(raising_);
    events.clear();
    events.swap(pending_);
    std::vector<Ref<Component>> receivers = std::move(receivers_);
    for (const Occurrence& occurrence : events) {
        if (generation_ != generation || !isActiveAndEnabled()) break;
        receivers.clear();
        for (const auto& c : gameObject().components())
            receivers.emplace_back(c.get());
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.get();
            if (c && c->isActiveAndEnabled()) c->OnAnimationEvent(occurrence.name);
        }
    }
    events.clear();
    receivers.clear();
    raising_ = std::move(events);
    receivers_ = std::move(receivers);
}

void Animator::EvaluatePose(const Playback& p, Pose& out) {
    out.Clear();
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    if (clip.pose) clip.pose(gameObject(), ClipPosition(p), out);
}

void Animator::Own(const Pose& pose) {
    const std::vector<Pose::Channel>& channels = pose.channels();
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const Pose::Channel& c = channels[k];
        // A clip sets its bones in the same order every frame, so the bone of channel k
        // is usually rest entry k; each bone has one entry.
        Rest* rest = nullptr;
        if (k < rest_.size() && rest_[k].bone.get() == &c.bone->gameObject()) {
            rest = &rest_[k];
        } else {
            for (Rest& r : rest_) {
                if (r.bone.get() == &c.bone->gameObject()) rest = &r;
            }
        }
        if (!rest) {
            const Transform& bone = *c.bone;
            rest_.push_back(Rest{&bone.gameObject(), bone.localPosition(), bone.localRotation(),
                                 bone.localScale()});
            rest = &rest_.back();
        }
        rest->ownsPosition |= c.hasPosition;
        rest->ownsRotation |= c.hasRotation;
        rest->ownsScale |= c.hasScale;
    }
}

void Animator::ApplyPose() {
    EvaluatePose(current_, to_);
    if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
    if (fading_)
        EvaluatePose(fadeFrom_, from_);
    else
        from_.Clear();
    // Rest values are read before this frame writes anything to a newly posed bone.
    Own(to_);
    Own(from_);
    rest_.erase(std::remove_if(rest_.begin(), rest_.end(), [](const Rest& r) { return !r.bone; }),
                rest_.end());

    const float w = fading_ ? static_cast<float>(fadeElapsed_ / fadeDuration_) : 1.0f;
    for (std::size_t k = 0; k < rest_.size(); ++k) {
        const Rest& r = rest_[k];
        Transform& bone = r.bone->transform();
        const Pose::Channel* a = FindChannel(from_, bone, k);
        const Pose::Channel* b = FindChannel(to_, bone, k);
        if (r.ownsPosition) {
            const Vec3 start = a && a->hasPosition ? a->position : r.position;
            const Vec3 end = b && b->hasPosition ? b->position : r.position;
            bone.SetLocalPosition(Lerp(start, end, w));
        }
        if (r.ownsRotation) {
            const Quat start = a && a->hasRotation ? a->rotation : r.rotation;
            const Quat end = b && b->hasRotation ? b->rotation : r.rotation;
            bone.SetLocalRotation(w >= 1.0f ? end : glm::slerp(start, end, w));
        }
        if (r.ownsScale) {
            const Vec3 start = a && a->hasScale ? a->scale : r.scale;
            const Vec3 end = b && b->hasScale ? b->scale : r.scale;
            bone.SetLocalScale(Lerp(start, end, w));
        }
    }
}

void Animator::OnEnable() {
    world().Get<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    if (auto* system = world().Find<AnimatorSystem>()) system->Remove(this);
}

}  // namespace engine
