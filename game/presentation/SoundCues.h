// The game's sounds, made in code: twelve effect cues and the background music, in the
// order of the sound manager's children. Each cue has one clip for the run (every call for
// the same cue returns the same clip); its length is known at once, but its samples are
// synthesised only when first asked for, by a backend that plays out loud, so silent runs
// never make them.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

enum class SoundCue {
    Hit,          // pickaxe blow on ore: a short crunchy clink
    FootStep,     // footsteps while walking (a loop)
    GetMoney,     // money bundle picked up: a bright coin chime
    GetMine,      // ore piece picked up or sold: a soft pop
    Upgrade,      // upgrade bought: a rising arpeggio
    SpawnRV,      // something valuable spawns or is bought: sparkles
    Skate,        // skating: a rolling whoosh (a loop)
    GetGem,       // gem collected: a shimmer
    GetBone,      // fossil bone placed: a woody clack
    BoneCollect,  // bone case completed: a fanfare
    TNT,          // TNT explodes: a boom
    PickaxeItem,  // pickaxe item picked up: a power-up zap
    BgMusic,      // background music (a loop)
};

inline constexpr int kSoundCueCount = 13;

class SoundCues {
public:
    // The cached clip of `cue`, rendered on first use of its samples.
    static std::shared_ptr<const engine::AudioClip> Get(SoundCue cue);
    // A freshly synthesised clip of `cue` (what Get caches).
    static std::shared_ptr<const engine::AudioClip> Make(SoundCue cue);
    static const char* Name(SoundCue cue);
    // Whether the cue is meant to loop (footsteps, skate, music).
    static bool IsLoop(SoundCue cue);
};
