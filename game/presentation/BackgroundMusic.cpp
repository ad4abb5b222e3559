/*
 * Builds the loop in code: each part function walks the bars or the note table, turns beats into
 * seconds and adds tones to one shared Synth. The parts share the chord and root tables, one entry
 * per bar, so harmony and bass change together. Make mixes all five parts, then normalizes the sum
 * and turns it into a clip. Tone lengths are worked out so that the last release of each part ends
 * before the 15 s mark.
 */
#include "game/presentation/BackgroundMusic.h"

#include "engine/audio/Synth.h"

using engine::Envelope;
using engine::Synth;
using engine::Tone;
using engine::Wave;

namespace {

// Times are in beats, so the tempo can change without touching the table: {5.5, 0.5, 77} starts at
// 5.5 * 0.46875 = 2.58 s and fills 0.23 s.
struct Note {
    float beat;   // start, in beats from the top of the loop
    float beats;  // length
    int midi;
};

// Bouncy and mostly stepwise, ending on B4 so it leans back into the opening E5.
constexpr Note kMelody[] = {
    {0, 1, 76},     {1, 1, 79},        {2, 1, 84},       {3, 1, 79},                // C
    {4, 1, 74},     {5, 0.5f, 79},     {5.5f, 0.5f, 77}, {6, 1, 76},  {7, 1, 74},   // G
    {8, 1, 72},     {9, 1, 76},        {10, 2, 81},                                 // Am
    {12, 0.5f, 81}, {12.5f, 0.5f, 79}, {13, 1, 77},      {14, 1, 76}, {15, 1, 72},  // F
    {16, 0.5f, 76}, {16.5f, 0.5f, 76}, {17, 1, 79},      {18, 1, 84}, {19, 1, 83},  // C
    {20, 1.5f, 83}, {21.5f, 0.5f, 81}, {22, 2, 79},                                 // G
    {24, 1, 81},    {25, 1, 77},       {26, 1, 72},      {27, 1, 77},               // F
    {28, 1, 79},    {29, 1, 74},       {30, 1.5f, 71},                              // G
};

// One bass root per bar, as MIDI notes.
constexpr int kRoots[BackgroundMusic::kBars] = {48, 43, 45, 41, 48, 43, 41, 43};
// The chords are inverted where needed to stay between notes 57 and 67, so the voices move little
// from bar to bar and lie above most of the bass.
constexpr int kChords[BackgroundMusic::kBars][3] = {
    {60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65},
    {60, 64, 67}, {59, 62, 67}, {57, 60, 65}, {59, 62, 67},
};

constexpr float kBeat = BackgroundMusic::kSecondsPerBeat;

// `hold` leaves out the release, which sounds after it; callers subtract the release when a tone
// has to fit a given time.
Tone Voice(Wave wave, int midi, float amplitude, float hold, Envelope envelope) {
    Tone t;
    t.wave = wave;
    t.frequency = Synth::NoteFrequency(midi);
    t.duration = hold;
    t.amplitude = amplitude;
    t.envelope = envelope;
    return t;
}

void Melody(Synth& s) {
    const Envelope env{.attack = 0.01f, .decay = 0.08f, .sustain = 0.6f, .release = 0.06f};
    for (const Note& n : kMelody) {
        // Detached notes keep the tune light; the release still ends inside the note.
        const float hold = n.beats * kBeat * 0.85f - env.release;
        // A one-beat note holds 0.46875 * 0.85 - 0.06 = 0.338 s and is silent 0.398 s after its
        // start, before the next beat at 0.469 s.
        Tone lead = Voice(Wave::Square, n.midi, 0.16f, hold, env);
        lead.lowPassHz = 2500.0f;
        lead.vibratoHz = 5.0f;
        lead.vibratoDepth = 0.004f;
        s.Add(lead, n.beat * kBeat);
        // A plain triangle doubles the lead at the same pitch and time, without the filter or
        // vibrato.
        s.Add(Voice(Wave::Triangle, n.midi, 0.12f, hold, env), n.beat * kBeat);
    }
}

void Bass(Synth& s) {
    const Envelope pluck{.attack = 0.005f, .decay = 0.12f, .sustain = 0.5f, .release = 0.05f};
    // Semitones above the root: root, fifth, octave, fifth. Bar 0 plays 48, 55, 60, 55.
    const int walk[4] = {0, 7, 12, 7};
    for (int bar = 0; bar < BackgroundMusic::kBars; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const int midi = kRoots[bar] + walk[beat];
            const float at = (bar * 4 + beat) * kBeat;
            // Hold and release together fill 95% of the beat, so the last note, at 14.53 s, ends
            // at about 14.98 s.
            const float hold = kBeat * 0.95f - pluck.release;
            s.Add(Voice(Wave::Triangle, midi, 0.35f, hold, pluck), at);
            s.Add(Voice(Wave::Sine, midi, 0.2f, hold, pluck), at);
        }
    }
}

void Chords(Synth& s) {
    const Envelope stab{.attack = 0.005f, .decay = 0.08f, .sustain = 0.3f, .release = 0.05f};
    for (int bar = 0; bar < BackgroundMusic::kBars; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const float at = (bar * 4 + beat + 0.5f) * kBeat;  // off-beats give the bounce
            for (int midi : kChords[bar]) {
                Tone t = Voice(Wave::Square, midi, 0.06f, 0.12f, stab);
                t.lowPassHz = 1800.0f;
                s.Add(t, at);
            }
        }
    }
}

// A soft held chord under each bar, so the bounce never drops into silence between beats.
// Each bar's pad rings on into the next; the last one ends before the loop does.
void Pad(Synth& s) {
    const Envelope swell{.attack = 0.08f, .decay = 0.2f, .sustain = 0.7f, .release = 0.15f};
    const float bar = BackgroundMusic::kBeatsPerBar * kBeat;
    for (int i = 0; i < BackgroundMusic::kBars; ++i) {
        const bool last = i == BackgroundMusic::kBars - 1;
        // A bar lasts 1.875 s. Earlier pads hold 1.855 s and release for 0.15 s, overlapping the
        // next by 0.13 s; the last holds 1.715 s and ends 0.01 s before the loop does.
        const float hold = last ? bar - swell.release - 0.01f : bar - 0.02f;
        for (int midi : kChords[i]) {
            Tone t = Voice(Wave::Sine, midi, 0.05f, hold, swell);
            t.tremoloHz = 4.0f;
            t.tremoloDepth = 0.15f;
            s.Add(t, i * bar);
        }
    }
}

Tone Hit(Wave wave, float hz, float amplitude, float ring) {
    Tone t;
    t.wave = wave;
    t.frequency = hz;
    t.duration = 0.002f;
    t.amplitude = amplitude;
    // With a body of only 2 ms, what is heard is nearly all release, so `ring` sets the length of
    // the hit.
    t.envelope = Envelope{.attack = 0.001f, .decay = 0.0f, .sustain = 1.0f, .release = ring};
    return t;
}

void Drums(Synth& s) {
    const int beats = BackgroundMusic::kBars * BackgroundMusic::kBeatsPerBar;
    for (int beat = 0; beat < beats; ++beat) {
        const float at = beat * kBeat;
        // Kicks fall on beats 0 and 2 of each bar, snares on 1 and 3.
        if (beat % 2 == 0) {
            Tone kick = Hit(Wave::Sine, 130.0f, 0.45f, 0.18f);
            kick.endFrequency = 45.0f;
            s.Add(kick, at);
        } else {
            Tone snare = Hit(Wave::Noise, 0.0f, 0.15f, 0.1f);
            snare.lowPassHz = 4000.0f;
            snare.highPassHz = 1200.0f;
            // Snare seeds run from 101 to 131 and hat seeds from 200 to 231, so no two noise hits
            // share a seed.
            snare.seed = 100u + static_cast<unsigned>(beat);
            s.Add(snare, at);
            s.Add(Hit(Wave::Sine, 200.0f, 0.1f, 0.06f), at);
        }
        Tone hat = Hit(Wave::Noise, 0.0f, 0.08f, 0.03f);
        hat.highPassHz = 7000.0f;
        hat.seed = 200u + static_cast<unsigned>(beat);
        s.Add(hat, at + 0.5f * kBeat);
    }
}

}  // namespace

std::shared_ptr<const engine::AudioClip> BackgroundMusic::Make() {
    Synth s(kLength);
    Pad(s);
    Bass(s);
    Chords(s);
    Melody(s);
    Drums(s);
    // Must follow the last part, since it scales the finished mix; the amplitudes above therefore
    // matter only relative to each other.
    s.Normalize(0.85f);
    return s.ToClip("BgMusic");
}
