#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Equal bit for bit: unlike ==, tells -0 from +0 and a NaN from itself. Compared as two
// wide words, read with memcpy.
bool SameBits(Vec3 a, Vec3 b) {
    std::uint64_t xa, xb;
    std::uint32_t za, zb;
    static_assert(sizeof(xa) + sizeof(za) == sizeof(Vec3));
    std::memcpy(&xa, &a, sizeof(xa));
    std::memcpy(&xb, &b, sizeof(xb));
    std::memcpy(&za, &a.z, sizeof(za));
    std::memcpy(&zb, &b.z, sizeof(zb));
    return ((xa ^ xb) | (za ^ zb)) == 0;
}
bool SameBits(Quat a, Quat b) {
    std::uint64_t la[2], lb[2];
    static_assert(sizeof(la) == sizeof(Quat));
    std::memcpy(la, &a, sizeof(la));
    std::memcpy(lb, &b, sizeof(lb));
    return ((la[0] ^ lb[0]) | (la[1] ^ lb[1])) == 0;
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

void Animator::Advance(float deltaSeconds, EventBuffers& buffers) {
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
    CollectEvents(current_, from, current_.time, buffers);
    RaiseEvents(generation_, buffers);
    if (!isActiveAndEnabled()) return;
    ApplyPose();
}

void Animator::CollectEvents(const Playback& p, double from, double to, EventBuffers& out) const {
    out.count = 0;
    // Names are copied into the kept entries' strings, which keep their storage.
    auto add = [&out](double at, const std::string& name) {
        if (out.count == out.events.size()) out.events.emplace_back();
        Occurrence& o = out.events[out.count++];
        o.at = at;
        o.name.assign(name);
    };
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    const double length = static_cast<double>(clip.length);
    for (const AnimationEvent& e : clip.events) {
        const double t = static_cast<double>(e.time);
        if (!clip.loop) {
            if (from < t && t <= to) add(t, e.name);
            continue;
        }
        // Passes k with from < t + k·length ≤ to. Adjacent frames share their boundary value
        // and compute the same floor for it, so no pass is counted twice or skipped.
        const double first = std::max(0.0, std::floor((from - t) / length) + 1.0);
        const double last = std::floor((to - t) / length);
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): whole numbers, exact
        for (double k = first; k <= last; k += 1.0) {
            add(t + k * length, e.name);
        }
    }
    // Events are sorted by time, so a stable sort keeps equal times in their given order. An
    // insertion sort is stable too, and unlike std::stable_sort needs no buffer of its own
    // (a frame raises a handful of events at most).
    std::vector<Occurrence>& events = out.events;
    for (std::size_t i = 1; i < out.count; ++i) {
        for (std::size_t j = i; j > 0 && events[j].at < events[j - 1].at; --j)
            std::swap(events[j], events[j - 1]);
    }
}

void Animator::RaiseEvents(unsigned generation, EventBuffers& buffers) {
    // Handlers may switch state, add states or change the object, but never advance an
    // animator, so the buffers stay as collected; the names are copies and the receivers
    // are listed afresh for each event. Stop as soon as this animator no longer plays the
    // state whose events these are.
    for (std::size_t i = 0; i < buffers.count; ++i) {
        if (generation_ != generation || !isActiveAndEnabled()) break;
        std::vector<Ref<Component>>& receivers = buffers.receivers;
        receivers.clear();
        for (const auto& c : gameObject().components())
            receivers.emplace_back(c.get());
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.get();
            if (c && c->isActiveAndEnabled()) c->OnAnimationEvent(buffers.events[i].name);
        }
    }
    buffers.count = 0;
    buffers.receivers.clear();
}

void Animator::EvaluatePose(const Playback& p, Pose& out) {
    out.Clear();
    const AnimationClip& clip = states_[static_cast<std::size_t>(p.state)].clip;
    if (clip.pose) clip.pose(gameObject(), ClipPosition(p), out);
}

void Animator::Own(const Pose& pose, int Rest::*slot, std::size_t Rest::*hint) {
    const std::span<const Pose::Channel> channels = pose.channels();
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const Pose::Channel& c = channels[k];
        // A state sets its bones in the same order every frame, so channel k's bone is
        // usually in the entry it was in last frame; each bone has one entry, and every
        // entry's bone lives, so equal transforms are the same bone.
        std::size_t index = k < rest_.size() ? rest_[k].*hint : rest_.size();
        if (index >= rest_.size() || rest_[index].transform != c.bone) {
            index = rest_.size();
            for (std::size_t i = 0; i < rest_.size(); ++i) {
                if (rest_[i].transform == c.bone) index = i;
            }
            if (index == rest_.size()) {
                const Transform& bone = *c.bone;
                Rest fresh;
                fresh.bone = &bone.gameObject();
                fresh.transform = c.bone;
                fresh.position = bone.localPosition();
                fresh.rotation = bone.localRotation();
                fresh.scale = bone.localScale();
                rest_.push_back(std::move(fresh));
            }
        }
        // Channels 0..k have bones of their own, so there are at least k + 1 entries.
        rest_[k].*hint = index;
        Rest& rest = rest_[index];
        rest.*slot = static_cast<int>(k);
        rest.ownsPosition |= c.hasPosition;
        rest.ownsRotation |= c.hasRotation;
        rest.ownsScale |= c.hasScale;
    }
}

void Animator::ApplyPose() {
    EvaluatePose(current_, to_);
    if (fading_ && fadeElapsed_ >= fadeDuration_) fading_ = false;
    if (fading_)
        EvaluatePose(fadeFrom_, from_);
    else
        from_.Clear();
    bool gone = false;
    for (Rest& r : rest_) {
        r.to = -1;
        r.from = -1;
        gone |= !r.bone;
    }
    if (gone) {
        rest_.erase(
            std::remove_if(rest_.begin(), rest_.end(), [](const Rest& r) { return !r.bone; }),
            rest_.end());
    }
    // Rest values are read before this frame writes anything to a newly posed bone.
    Own(to_, &Rest::to, &Rest::toHint);
    Own(from_, &Rest::from, &Rest::fromHint);

    if (fading_)
        WriteBones<true>(static_cast<float>(fadeElapsed_ / fadeDuration_));
    else
        WriteBones<false>(1.0f);
}

template <bool kFading>
void Animator::WriteBones(float w) {
    const std::span<const Pose::Channel> to = to_.channels();
    const std::span<const Pose::Channel> from = from_.channels();
    // A value the bone already holds, bit for bit, is not written again: the write would
    // change nothing but mark the bone and its subtree as moved.
    for (Rest& r : rest_) {
        Transform& bone = *r.transform;
        const Pose::Channel* a =
            kFading && r.from >= 0 ? &from[static_cast<std::size_t>(r.from)] : nullptr;
        const Pose::Channel* b = r.to >= 0 ? &to[static_cast<std::size_t>(r.to)] : nullptr;
        if (r.ownsPosition) {
            const Vec3 start = a && a->hasPosition ? a->position : r.position;
            const Vec3 end = b && b->hasPosition ? b->position : r.position;
            const Vec3 position = Lerp(start, end, w);
            if (!SameBits(position, bone.localPosition())) bone.SetLocalPosition(position);
        }
        if (r.ownsRotation) {
            const Quat start = a && a->hasRotation ? a->rotation : r.rotation;
            const Quat end = b && b->hasRotation ? b->rotation : r.rotation;
            const Quat rotation = !kFading || w >= 1.0f ? end : glm::slerp(start, end, w);
            if (!r.wrote || !SameBits(rotation, r.given) ||
                !SameBits(bone.localRotation(), r.stored)) {
                bone.SetLocalRotation(rotation);
                r.wrote = true;
                r.given = rotation;
                r.stored = bone.localRotation();
            }
        }
        if (r.ownsScale) {
            const Vec3 start = a && a->hasScale ? a->scale : r.scale;
            const Vec3 end = b && b->hasScale ? b->scale : r.scale;
            const Vec3 scale = Lerp(start, end, w);
            if (!SameBits(scale, bone.localScale())) bone.SetLocalScale(scale);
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
