#include "game/scene/SoundRig.h"

#include <array>

#include "engine/audio/AudioSource.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundCues.h"

namespace SoundRig {
namespace {
// Frequent cues and the loops sit under the rare, rewarding ones; the music stays behind.
constexpr std::array<float, kSoundCueCount> kVolumes = {
    0.7f,   // Hit
    0.45f,  // FootStep
    0.8f,   // GetMoney
    0.6f,   // GetMine
    0.9f,   // Upgrade
    0.9f,   // SpawnRV
    0.4f,   // Skate
    0.9f,   // GetGem
    0.85f,  // GetBone
    1.0f,   // BoneCollect
    0.9f,   // TNT
    0.9f,   // PickaxeItem
    0.45f,  // BgMusic
};
}  // namespace

float Volume(int cue) {
    return cue >= 0 && cue < kSoundCueCount ? kVolumes[static_cast<std::size_t>(cue)] : 0.0f;
}

engine::GameObject* Build(engine::World& world, engine::Transform* parent) {
    engine::World::BuildScope scope(world);
    engine::GameObject* root = world.CreateGameObject("AudioManager", parent);
    for (int i = 0; i < kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        engine::GameObject* child =
            world.CreateGameObject(SoundCues::Name(cue), &root->transform());
        auto* source = child->AddComponent<engine::AudioSource>();
        source->clip = SoundCues::Get(cue);
        source->loop = SoundCues::IsLoop(cue);
        source->volume = Volume(i);
    }
    root->AddComponent<AudioManager>();
    return root;
}

}  // namespace SoundRig
