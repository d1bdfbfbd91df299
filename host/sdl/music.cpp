/*
 * Computes the music loops as 16-bit samples and mixes them with the effects. synthesiseLoop takes
 * the tempo from loopTempo and the notes from tuneOf, adds them up in a float buffer and converts
 * that at the end. The Mixer stores pointers to sample vectors, not copies, so the vectors must
 * outlive their playing unchanged. It takes no lock itself: start, setMusic and mix change shared
 * state and must not overlap.
 */
#include "host/sdl/music.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::sdl {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Twelve semitones double the frequency: 3 gives about 523 Hz, -12 gives 220.
float hz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// Adds a note of `beats` at `at` samples: a soft square for the lead, a sine for the bass.
void note(std::vector<float>& out, std::size_t at, std::size_t length, float f, float volume, bool square) {
    float phase = 0;
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(length);
        // The phase counts turns and is wrapped to 0..1, which keeps the float precise through a
        // long note.
        phase += f / kMusicRate;
        phase -= std::floor(phase);
        float w = std::sin(kTau * phase);
        if (square) w = std::tanh(3 * w) * 0.7f;
        // Rises over the first thirtieth of the note while falling in a line to nothing at its
        // end, so neither end clicks.
        const float env = std::min(1.0f, t * 30) * (1 - t);
        out[at + i] += w * env * volume;
    }
}

// A tick of noise: the hats that drive the boss's loop.
void hat(std::vector<float>& out, std::size_t at, std::size_t length, float volume) {
    std::uint32_t x = 0x2545F491u + static_cast<std::uint32_t>(at);
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float t = static_cast<float>(i) / static_cast<float>(length);
        out[at + i] += (static_cast<float>(x & 0xFFFF) / 32768.0f - 1) * (1 - t) * (1 - t) * volume;
    }
}

struct Tune {
    float bpm;
    std::vector<int> lead;  // one note an eighth, semitones from A4; 99 a rest
    std::vector<int> bass;  // one note a beat
    bool hats;
};

Tune tuneOf(const std::string& name) {
    // Menus: calm, in C major. Levels: a driving minor riff. Boss: faster, darker, with hats.
    if (name == "menu")
        return {100, {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 99}, {-21, -16, -19, -14}, false};
    if (name == "boss")
        return {150, {0, 0, 3, 0, 6, 5, 3, 1, 0, 0, 3, 0, 8, 7, 6, 3}, {-24, -24, -21, -18}, true};
    // Any other name lands here, so the four levels share these notes and differ in tempo;
    // loopTempo turns unknown names away before synthesiseLoop asks for a tune.
    return {124, {0, 7, 12, 7, 3, 10, 15, 10, 5, 12, 17, 12, 3, 10, 7, 99}, {-24, -17, -21, -19}, false};
}

}  // namespace

const std::vector<std::string>& musicLoops() {
    static const std::vector<std::string> names{"menu", "level1", "level2", "level3", "level4", "boss"};
    return names;
}

float loopTempo(const std::string& name) {
    // level1 plays at 124 beats a minute, level4 at 124 * 1.08^3, about 156.
    if (name.size() == 6 && name.rfind("level", 0) == 0 && name[5] >= '1' && name[5] <= '4')
        return tuneOf(name).bpm * std::pow(1.08f, static_cast<float>(name[5] - '1'));
    if (name == "menu" || name == "boss") return tuneOf(name).bpm;
    return 0;
}

Samples synthesiseLoop(const std::string& name) {
    const float bpm = loopTempo(name);
    if (bpm <= 0) return {};
    const Tune tune = tuneOf(name);
    // For the menu, 100 beats a minute give 26460 samples a beat and 13230 an eighth; its 16 lead
    // notes make 8 beats, over which the 4 bass notes play twice.
    const std::size_t beat = static_cast<std::size_t>(std::lround(60.0f / bpm * kMusicRate));
    const std::size_t eighth = beat / 2;
    const std::size_t beats = tune.lead.size() / 2;
    std::vector<float> mixed(beat * beats, 0.0f);
    for (std::size_t k = 0; k < tune.lead.size(); ++k)
        if (tune.lead[k] != 99) note(mixed, k * eighth, eighth, hz(tune.lead[k]), 0.10f, true);
    for (std::size_t k = 0; k < beats; ++k) {
        note(mixed, k * beat, beat, hz(tune.bass[k % tune.bass.size()]), 0.16f, false);
        if (tune.hats) hat(mixed, k * beat + eighth, eighth / 3, 0.05f);
    }
    Samples out(mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mixed[i], -1.0f, 1.0f) * 32767);
    return out;
}

void Mixer::start(const Samples* effect) {
    if (!effect || effect->empty()) return;
    const bool playing =
        std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.samples == effect && v.at < 256; });
    if (playing) return;
    if (voices_.size() >= kVoices) voices_.erase(voices_.begin());
    voices_.push_back({effect, 0});
}

void Mixer::setMusic(const Samples* loop) {
    // An empty loop counts as none, because mix reads a sample before it checks the length.
    if (loop && loop->empty()) loop = nullptr;
    if (loop == music_.loop) return;
    // What plays fades out from where it is; what was fading out already goes.
    if (music_.loop) {
        // The copy keeps position and gain, so a change halfway through a fade-in goes down from
        // there without a jump.
        fading_ = music_;
        fading_.target = 0;
    }
    music_ = Loop{loop, 0, 0, loop ? 1.0f : 0.0f};
}

void Mixer::mix(std::int16_t* out, std::size_t n) {
    constexpr float kStep = 1.0f / (kFadeSeconds * kMusicRate);
    auto loopSample = [&](Loop& l) -> float {
        if (!l.loop) return 0;
        if (l.gain < l.target) l.gain = std::min(l.target, l.gain + kStep);
        else if (l.gain > l.target) l.gain = std::max(l.target, l.gain - kStep);
        const float s = static_cast<float>((*l.loop)[l.at]) * l.gain;
        if (++l.at >= l.loop->size()) l.at = 0;
        return s;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // An int holds the sum because 8 full voices can reach 262136, far beyond 16 bits, before
        // the clamp.
        int sum = 0;
        for (Voice& v : voices_)
            if (v.at < v.samples->size()) sum += (*v.samples)[v.at++];
        sum += static_cast<int>(loopSample(music_) + loopSample(fading_));
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32767, 32767));
    }
    // Finished voices stay until the block ends, which is why the loop above checks their length.
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
    if (fading_.loop && fading_.gain <= 0) fading_ = Loop{};
}

}  // namespace host::sdl
