/*
 * Synthesises the game's effect sounds from layered tones and hands out one shared clip per cue.
 * Each render function here makes a Synth of the length listed in kShapes, adds its tones at their
 * start times, normalises the mix and turns it into a clip. Get reads the length from the same
 * table without rendering, and gives the clip a function that calls Make for the samples. Make
 * picks the render function, or passes the music on to BackgroundMusic. Both paths rely on the
 * table, so a cue's row must match what its render function produces.
 */
#include "game/presentation/SoundCues.h"

#include <array>
#include <mutex>

#include "engine/audio/Synth.h"
#include "game/presentation/BackgroundMusic.h"

using engine::Envelope;
using engine::Synth;
using engine::Tone;
using engine::Wave;

namespace {

// Skating is rendered past one second and cross-faded back into its start.
constexpr float kSkateLoop = 1.0f, kSkateOverlap = 0.15f;

// The buffer each cue is rendered into (seconds) and what a seamless loop cuts off its end,
// in the order of SoundCue: the length of every clip, known before it is made.
struct Shape {
    // The full render length, overlap included: Skate renders 1.15 s, of which 1.0 s is left in
    // the finished clip.
    float seconds;
    // Zero means nothing is cut off. FootStep loops too, but it wraps during silence and needs no
    // overlap.
    float loopOverlap = 0.0f;
};
// Indexed by the enumerator's value, so a row must move whenever its cue moves in SoundCue.
// Leaving a row out still compiles, but shifts the later cues and leaves the last one with a
// length of zero.
constexpr Shape kShapes[kSoundCueCount] = {
    {0.25f},                                      // Hit
    {0.6f},                                       // FootStep
    {0.45f},                                      // GetMoney
    {0.12f},                                      // GetMine
    {0.8f},                                       // Upgrade
    {1.0f},                                       // SpawnRV
    {kSkateLoop + kSkateOverlap, kSkateOverlap},  // Skate
    {1.2f},                                       // GetGem
    {0.25f},                                      // GetBone
    {1.45f},                                      // BoneCollect
    {1.4f},                                       // TNT
    {0.55f},                                      // PickaxeItem
    {BackgroundMusic::kLength},                   // BgMusic
};

// There is no range check, so `cue` must be an enumerator; Get tests its index before it comes
// here.
const Shape& ShapeOf(SoundCue cue) {
    return kShapes[static_cast<std::size_t>(cue)];
}

// Takes the length with the overlap still in it, because CrossfadeLoop needs the extra tail to
// blend from.
Synth Buffer(SoundCue cue) {
    return Synth(ShapeOf(cue).seconds);
}

// Struck things: an instant rise, then a fall over `ring` seconds.
constexpr Envelope Strike(float ring) {
    // Full sustain and no decay keep the level up until the release, so `ring` alone sets how long
    // the sound dies away.
    return Envelope{.attack = 0.001f, .decay = 0.0f, .sustain = 1.0f, .release = ring};
}

Tone Struck(Wave wave, float hz, float amplitude, float ring) {
    Tone t;
    t.wave = wave;
    t.frequency = hz;
    t.duration = 0.002f;
    t.amplitude = amplitude;
    t.envelope = Strike(ring);
    return t;
}

// A tone lasts about `hold` plus the envelope's release. Together with its start time that has to
// fit the cue's row in kShapes, so lengthening a tone may mean lengthening the row.
Tone Held(Wave wave, float hz, float amplitude, float hold, Envelope envelope) {
    Tone t;
    t.wave = wave;
    t.frequency = hz;
    t.duration = hold;
    t.amplitude = amplitude;
    t.envelope = envelope;
    return t;
}

// Twelve note numbers are one octave: Note(midi - 12) is half the frequency of Note(midi), and 2 *
// Note(midi) is the octave above.
float Note(int midi) {
    return Synth::NoteFrequency(midi);
}

std::shared_ptr<const engine::AudioClip> Hit() {
    Synth s = Buffer(SoundCue::Hit);
    // Amplitudes act as weights between the layers. Here they add up to 1.95, and Normalize sets
    // the final level, so it has to come after the last Add.
    s.Add(Struck(Wave::Sine, 2350.0f, 0.5f, 0.18f));  // inharmonic partials ring like metal
    s.Add(Struck(Wave::Sine, 3720.0f, 0.3f, 0.12f));
    Tone edge = Struck(Wave::Square, 1180.0f, 0.15f, 0.06f);
    edge.lowPassHz = 4000.0f;
    s.Add(edge);
    Tone crunch = Struck(Wave::Noise, 0.0f, 0.6f, 0.07f);
    // The two filters leave the noise a band of 600 to 3500 Hz, below most of the metallic ring
    // and above the thud.
    crunch.lowPassHz = 3500.0f;
    crunch.highPassHz = 600.0f;
    crunch.seed = 11;
    s.Add(crunch);
    Tone thud = Struck(Wave::Sine, 180.0f, 0.4f, 0.06f);
    thud.endFrequency = 90.0f;
    s.Add(thud);
    s.Normalize(0.85f);
    return s.ToClip("Hit");
}

// Uses two seeds, `seed` and `seed` + 1, so calls must be at least two apart: 21 and 23 give the
// four noise layers the seeds 21, 22, 23 and 24.
void Step(Synth& s, float at, float cutoff, std::uint32_t seed) {
    Tone scuff = Struck(Wave::Noise, 0.0f, 0.8f, 0.08f);
    scuff.lowPassHz = cutoff;
    scuff.seed = seed;
    s.Add(scuff, at);
    Tone thump = Struck(Wave::Sine, 110.0f, 0.5f, 0.07f);
    thump.endFrequency = 60.0f;
    s.Add(thump, at);
    Tone grit = Struck(Wave::Noise, 0.0f, 0.15f, 0.03f);
    grit.highPassHz = 2500.0f;
    grit.seed = seed + 1;
    s.Add(grit, at + 0.01f);
}

std::shared_ptr<const engine::AudioClip> FootStep() {
    // Two steps per loop, each dying away before the next, so the loop has no seam.
    Synth s = Buffer(SoundCue::FootStep);
    // The steps are 0.3 s apart, and from 0.32 s over the end at 0.6 s to the next 0.02 s is 0.3 s
    // again, so the walk stays even across the loop.
    Step(s, 0.02f, 700.0f, 21);
    Step(s, 0.32f, 600.0f, 23);
    s.Normalize(0.8f);
    return s.ToClip("FootStep");
}

std::shared_ptr<const engine::AudioClip> GetMoney() {
    Synth s = Buffer(SoundCue::GetMoney);
    // The first note's hold of 0.06 s and release of 0.01 s end at 0.07 s, just where the second
    // note begins.
    const Envelope blip{.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.01f};
    Tone first = Held(Wave::Square, 987.77f, 0.3f, 0.06f, blip);  // B5
    first.lowPassHz = 6000.0f;
    s.Add(first);
    s.Add(Held(Wave::Sine, 2 * 987.77f, 0.15f, 0.06f, blip));
    // The long release belongs to the second note only: 0.07 + 0.05 + 0.3 = 0.42 s, inside the
    // 0.45 s buffer.
    const Envelope ring{.attack = 0.002f, .decay = 0.0f, .sustain = 1.0f, .release = 0.3f};
    Tone second = Held(Wave::Square, 1318.51f, 0.3f, 0.05f, ring);  // E6
    second.lowPassHz = 6000.0f;
    s.Add(second, 0.07f);
    s.Add(Held(Wave::Sine, 2 * 1318.51f, 0.2f, 0.05f, ring), 0.07f);
    s.Normalize(0.8f);
    return s.ToClip("GetMoney");
}

std::shared_ptr<const engine::AudioClip> GetMine() {
    Synth s = Buffer(SoundCue::GetMine);
    const Envelope pop{.attack = 0.003f, .decay = 0.0f, .sustain = 1.0f, .release = 0.06f};
    Tone body = Held(Wave::Sine, 260.0f, 0.8f, 0.03f, pop);
    // Both layers glide over the same range in the same time, so they stay in unison and blend
    // into one pop.
    body.endFrequency = 720.0f;
    s.Add(body);
    Tone edge = Held(Wave::Triangle, 260.0f, 0.25f, 0.03f, pop);
    edge.endFrequency = 720.0f;
    s.Add(edge);
    s.Normalize(0.7f);
    return s.ToClip("GetMine");
}

std::shared_ptr<const engine::AudioClip> Upgrade() {
    Synth s = Buffer(SoundCue::Upgrade);
    // The loop count and the test for the top note are written for five notes; change them
    // together with this array.
    const int notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    const Envelope step{.attack = 0.003f, .decay = 0.03f, .sustain = 0.7f, .release = 0.12f};
    const Envelope last{.attack = 0.003f, .decay = 0.05f, .sustain = 0.7f, .release = 0.3f};
    for (int i = 0; i < 5; ++i) {
        // The last note starts at 0.28 s and is held longer with vibrato, ending near 0.28 + 0.15
        // + 0.3 = 0.73 s of the 0.8 s buffer.
        const bool top = i == 4;
        Tone lead =
            Held(Wave::Square, Note(notes[i]), 0.3f, top ? 0.15f : 0.06f, top ? last : step);
        lead.duty = 0.25f;
        lead.lowPassHz = 5000.0f;
        if (top) {
            lead.vibratoHz = 6.0f;
            lead.vibratoDepth = 0.01f;
        }
        s.Add(lead, 0.07f * i);
        // The triangle doubles the lead an octave lower and copies its duration and envelope, so
        // the two end together on the long top note as well.
        s.Add(Held(Wave::Triangle, Note(notes[i] - 12), 0.25f, lead.duration, lead.envelope),
              0.07f * i);
    }
    s.Normalize(0.8f);
    return s.ToClip("Upgrade");
}

std::shared_ptr<const engine::AudioClip> SpawnRV() {
    Synth s = Buffer(SoundCue::SpawnRV);
    // Seven pings, matching the loop count; the last starts at 0.36 s and has rung out by about
    // 0.61 s.
    const int pings[] = {88, 91, 93, 96, 100, 98, 103};  // high pentatonic twinkles
    for (int i = 0; i < 7; ++i) {
        s.Add(Struck(Wave::Sine, Note(pings[i]), 0.3f, 0.25f), 0.06f * i);
        s.Add(Struck(Wave::Triangle, 2 * Note(pings[i]), 0.08f, 0.1f), 0.06f * i);
    }
    const Envelope swell{.attack = 0.3f, .decay = 0.0f, .sustain = 1.0f, .release = 0.4f};
    Tone shimmer = Held(Wave::Noise, 0.0f, 0.1f, 0.3f, swell);
    shimmer.highPassHz = 6000.0f;
    shimmer.tremoloHz = 18.0f;
    shimmer.tremoloDepth = 0.6f;
    shimmer.seed = 31;
    s.Add(shimmer);
    s.Normalize(0.8f);
    return s.ToClip("SpawnRV");
}

std::shared_ptr<const engine::AudioClip> Skate() {
    // A seamless loop: see kSkateLoop.
    Synth s = Buffer(SoundCue::Skate);
    // Flat from the first sample to the last: an attack or release would be heard as a dip each
    // time the loop comes round.
    const Envelope bed{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};
    Tone hiss = Held(Wave::Noise, 0.0f, 0.8f, kSkateLoop + kSkateOverlap, bed);
    hiss.lowPassHz = 500.0f;
    hiss.tremoloHz = 3.0f;  // whole cycles per loop, so the swell meets itself at the seam
    hiss.tremoloDepth = 0.35f;
    hiss.seed = 41;
    s.Add(hiss);
    Tone rumble = Held(Wave::Noise, 0.0f, 1.0f, kSkateLoop + kSkateOverlap, bed);
    rumble.lowPassHz = 120.0f;
    rumble.seed = 43;
    s.Add(rumble);
    // The last clack is over by about 0.98 s, before the overlap begins at 1.0 s. The first one of
    // the next round follows 0.25 s after it, so the rhythm carries over the seam.
    for (float at : {0.2f, 0.45f, 0.7f, 0.95f}) {  // wheels over the joints, every 0.25 s
        Tone clack = Struck(Wave::Sine, 300.0f, 0.25f, 0.03f);
        clack.endFrequency = 150.0f;
        s.Add(clack, at);
    }
    // Blends the 0.15 s tail into the start and shortens the buffer to 1.0 s. Normalize follows,
    // since the blend can change the peak.
    s.CrossfadeLoop(kSkateOverlap);
    s.Normalize(0.6f);
    return s.ToClip("Skate");
}

std::shared_ptr<const engine::AudioClip> GetGem() {
    Synth s = Buffer(SoundCue::GetGem);
    const int chord[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
    const Envelope ring{.attack = 0.005f, .decay = 0.0f, .sustain = 1.0f, .release = 0.8f};
    for (int i = 0; i < 4; ++i) {
        Tone bell = Held(Wave::Sine, Note(chord[i]), 0.25f, 0.05f, ring);
        // Each bell flutters at its own rate, 9, 10, 11 and 12 Hz, so the chord glitters instead
        // of pulsing as one.
        bell.tremoloHz = 9.0f + i;
        bell.tremoloDepth = 0.4f;
        s.Add(bell, 0.04f * i);
        s.Add(Struck(Wave::Triangle, 2 * Note(chord[i]), 0.06f, 0.3f), 0.04f * i + 0.02f);
    }
    const Envelope wash{.attack = 0.1f, .decay = 0.0f, .sustain = 1.0f, .release = 0.6f};
    Tone air = Held(Wave::Noise, 0.0f, 0.05f, 0.1f, wash);
    air.highPassHz = 7000.0f;
    air.seed = 51;
    s.Add(air);
    s.Normalize(0.8f);
    return s.ToClip("GetGem");
}

// Every layer is scaled by `amplitude`, so a softer knock keeps its balance of tones. At 820 Hz
// the layers sit at 820, about 2198 and 410 Hz, with a short burst of noise for the contact.
void Knock(Synth& s, float at, float hz, float amplitude) {
    s.Add(Struck(Wave::Sine, hz, 0.6f * amplitude, 0.06f), at);
    s.Add(Struck(Wave::Sine, hz * 2.68f, 0.25f * amplitude, 0.03f), at);  // hollow-wood overtone
    s.Add(Struck(Wave::Triangle, hz * 0.5f, 0.3f * amplitude, 0.08f), at);
    Tone tap = Struck(Wave::Noise, 0.0f, 0.4f * amplitude, 0.015f);
    tap.lowPassHz = 3000.0f;
    tap.highPassHz = 800.0f;
    tap.seed = 61;
    s.Add(tap, at);
}

std::shared_ptr<const engine::AudioClip> GetBone() {
    Synth s = Buffer(SoundCue::GetBone);
    Knock(s, 0.0f, 820.0f, 1.0f);
    Knock(s, 0.07f, 900.0f, 0.7f);  // the bone settles into its place
    s.Normalize(0.8f);
    return s.ToClip("GetBone");
}

// The filter closes from 2500 to 1800 Hz during the note, which softens the saw wave as it is
// held. Callers choose the hold and release; attack, decay and sustain are the same for every
// note.
Tone Brass(int midi, float hold, float release) {
    const Envelope env{.attack = 0.02f, .decay = 0.05f, .sustain = 0.8f, .release = release};
    Tone t = Held(Wave::Saw, Note(midi), 0.25f, hold, env);
    t.lowPassHz = 2500.0f;
    t.endLowPassHz = 1800.0f;
    return t;
}

std::shared_ptr<const engine::AudioClip> BoneCollect() {
    Synth s = Buffer(SoundCue::BoneCollect);
    // Call notes are held for 0.09 s and released over 0.04 s, so each runs 0.02 s into the next
    // and the line sounds joined.
    constexpr float kStep = 0.11f;
    const int call[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i)
        s.Add(Brass(call[i], kStep - 0.02f, 0.04f), kStep * i);
    // The chord starts one step after the fourth call note, at 0.44 s, and fades out by about 0.44
    // + 0.55 + 0.35 = 1.34 s.
    const float chordAt = 4 * kStep;
    for (int midi : {72, 76, 79, 84}) {
        Tone held = Brass(midi, 0.55f, 0.35f);
        held.vibratoHz = 5.5f;
        held.vibratoDepth = 0.008f;
        s.Add(held, chordAt);
    }
    // Only the envelope is borrowed from Brass, which does not depend on the note or hold passed,
    // so the bass fades together with the chord two octaves above it.
    Tone body = Held(Wave::Square, Note(48), 0.12f, 0.55f, Brass(48, 0, 0.35f).envelope);
    body.lowPassHz = 900.0f;
    s.Add(body, chordAt);
    Tone splash = Struck(Wave::Noise, 0.0f, 0.15f, 0.6f);
    splash.highPassHz = 5000.0f;
    splash.seed = 71;
    s.Add(splash, chordAt);
    s.Normalize(0.85f);
    return s.ToClip("BoneCollect");
}

std::shared_ptr<const engine::AudioClip> TNT() {
    Synth s = Buffer(SoundCue::TNT);
    // Strike is combined with a 0.05 s hold here, so blast and thump stay at full level longer
    // than a Struck tone before they roll off.
    Tone blast = Held(Wave::Noise, 0.0f, 1.0f, 0.05f, Strike(1.2f));
    blast.lowPassHz = 3000.0f;
    blast.endLowPassHz = 150.0f;  // the roar darkens as it rolls away
    blast.seed = 81;
    s.Add(blast);
    Tone thump = Held(Wave::Sine, 110.0f, 1.0f, 0.05f, Strike(0.7f));
    thump.endFrequency = 32.0f;
    s.Add(thump);
    Tone crackle = Struck(Wave::Noise, 0.0f, 0.25f, 0.25f);
    crackle.highPassHz = 3000.0f;
    crackle.seed = 83;
    s.Add(crackle);
    s.Normalize(0.9f);
    return s.ToClip("TNT");
}

std::shared_ptr<const engine::AudioClip> PickaxeItem() {
    Synth s = Buffer(SoundCue::PickaxeItem);
    const Envelope zap{.attack = 0.005f, .decay = 0.0f, .sustain = 1.0f, .release = 0.1f};
    // Climbs three octaves, 220 to 1760 Hz. The saw below goes from 110 to 880 Hz in the same time
    // and so stays an octave under it.
    Tone rise = Held(Wave::Square, 220.0f, 0.3f, 0.35f, zap);
    rise.endFrequency = 1760.0f;
    rise.duty = 0.3f;
    rise.vibratoHz = 18.0f;
    rise.vibratoDepth = 0.04f;
    rise.lowPassHz = 5000.0f;
    s.Add(rise);
    Tone under = Held(Wave::Saw, 110.0f, 0.15f, 0.35f, zap);
    under.endFrequency = 880.0f;
    under.lowPassHz = 3000.0f;
    s.Add(under);
    // Starts at the pitch where the rise ends and goes one octave further, entering 0.1 s before
    // the rise is released so that no gap is heard.
    Tone spark = Held(Wave::Sine, 1760.0f, 0.2f, 0.1f, Strike(0.15f));
    spark.endFrequency = 3520.0f;
    s.Add(spark, 0.25f);
    s.Normalize(0.8f);
    return s.ToClip("PickaxeItem");
}

}  // namespace

// Renders anew on each call and caches nothing itself. A new cue needs a case here, because the
// function Get stores uses the result without a null test; values outside the enum give null.
std::shared_ptr<const engine::AudioClip> SoundCues::Make(SoundCue cue) {
    switch (cue) {
        case SoundCue::Hit:
            return Hit();
        case SoundCue::FootStep:
            return FootStep();
        case SoundCue::GetMoney:
            return GetMoney();
        case SoundCue::GetMine:
            return GetMine();
        case SoundCue::Upgrade:
            return Upgrade();
        case SoundCue::SpawnRV:
            return SpawnRV();
        case SoundCue::Skate:
            return Skate();
        case SoundCue::GetGem:
            return GetGem();
        case SoundCue::GetBone:
            return GetBone();
        case SoundCue::BoneCollect:
            return BoneCollect();
        case SoundCue::TNT:
            return TNT();
        case SoundCue::PickaxeItem:
            return PickaxeItem();
        case SoundCue::BgMusic:
            return BackgroundMusic::Make();
    }
    return nullptr;
}

std::shared_ptr<const engine::AudioClip> SoundCues::Get(SoundCue cue) {
    // Guards the test and the filling of a slot, so threads asking for the same cue at once get
    // the same clip.
    static std::mutex mutex;
    static std::array<std::shared_ptr<const engine::AudioClip>, kSoundCueCount> cache;
    const auto index = static_cast<std::size_t>(cue);
    // A negative value turns into a huge index in the cast, so this one comparison rejects both
    // ends before the table is read.
    if (index >= cache.size()) return nullptr;
    std::lock_guard lock(mutex);
    if (!cache[index]) {
        // Made when first heard: a silent run only needs the clip's length.
        const Shape& shape = ShapeOf(cue);
        // The sample count is worked out from the table and must equal what Make renders: for
        // Skate, 1.15 s less 0.15 s. The function captures the cue by value, as it can run long
        // after this call has returned.
        cache[index] = std::make_shared<const engine::AudioClip>(
            Name(cue), Synth::SampleCount(shape.seconds, shape.loopOverlap),
            [cue] { return Make(cue)->samples(); });
    }
    return cache[index];
}

// The strings are literals, so the pointers stay valid for the whole run. They repeat the names
// the render functions give their clips.
const char* SoundCues::Name(SoundCue cue) {
    switch (cue) {
        case SoundCue::Hit:
            return "Hit";
        case SoundCue::FootStep:
            return "FootStep";
        case SoundCue::GetMoney:
            return "GetMoney";
        case SoundCue::GetMine:
            return "GetMine";
        case SoundCue::Upgrade:
            return "Upgrade";
        case SoundCue::SpawnRV:
            return "SpawnRV";
        case SoundCue::Skate:
            return "Skate";
        case SoundCue::GetGem:
            return "GetGem";
        case SoundCue::GetBone:
            return "GetBone";
        case SoundCue::BoneCollect:
            return "BoneCollect";
        case SoundCue::TNT:
            return "TNT";
        case SoundCue::PickaxeItem:
            return "PickaxeItem";
        case SoundCue::BgMusic:
            return "BgMusic";
    }
    return "";
}

bool SoundCues::IsLoop(SoundCue cue) {
    return cue == SoundCue::FootStep || cue == SoundCue::Skate || cue == SoundCue::BgMusic;
}
