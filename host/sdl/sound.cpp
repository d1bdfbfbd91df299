/*
 * Makes the game's short sounds from waves and noise, and feeds them and the music loops to an SDL
 * audio device. The constructor builds the effects and opens the device; after that the game
 * chooses what sounds, while SDL's audio thread asks mix() for samples. Both sides use mixer_, so
 * the methods change it under the device lock. Where no device opened, device_ stays 0 and they
 * leave the mixer alone.
 */
#include "host/sdl/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::sdl {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A tone gliding from `from` to `to` Hz, with a quick attack and a decay.
void tone(Samples& out, float seconds, float from, float to, float volume, bool square = false) {
    const int n = static_cast<int>(seconds * Sound::kRate);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // phase counts cycles and is summed sample by sample, so the wave stays unbroken while the
        // pitch glides: at 441 Hz each sample adds 0.01, a cycle in 100 samples.
        phase += (from + (to - from) * t) / Sound::kRate;
        float wave = std::sin(kTau * phase);
        if (square) wave = wave > 0 ? 0.6f : -0.6f;
        // The attack is over at t = 1/40, then comes a squared fall: at t = 0.5 a quarter is left.
        // Ending near zero lets notes follow one another without a click.
        const float envelope = std::min(1.0f, t * 40) * (1 - t) * (1 - t);
        out.push_back(static_cast<std::int16_t>(wave * envelope * volume * 32767));
    }
}

// Noise, decaying: the crack of a bomb. A fixed generator: the same sound every start.
void noise(Samples& out, float seconds, float volume, std::size_t mixFrom) {
    const std::size_t n = static_cast<std::size_t>(seconds * Sound::kRate);
    if (out.size() < mixFrom + n) out.resize(mixFrom + n, 0);
    std::uint32_t x = 0x9E3779B9u;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float v = (static_cast<float>(x & 0xFFFF) / 32768.0f - 1) * (1 - t) * (1 - t) * (1 - t) * volume;
        const int s = out[mixFrom + i] + static_cast<int>(v * 32767);
        out[mixFrom + i] = static_cast<std::int16_t>(std::clamp(s, -32767, 32767));
    }
}

void notes(Samples& out, std::initializer_list<float> hz, float each, float volume) {
    for (float f : hz) tone(out, each, f, f, volume);
}

}  // namespace

std::map<std::string, Samples> synthesiseEffects() {
    std::map<std::string, Samples> e;
    // Tone first: tone() appends at the end, while noise() mixes into what is there from sample 0.
    // The other order would play them one after the other.
    tone(e["landing"], 0.16f, 140, 60, 0.5f);
    noise(e["landing"], 0.08f, 0.25f, 0);
    tone(e["hit"], 0.28f, 440, 180, 0.35f, true);
    notes(e["heal"], {523, 659, 784}, 0.07f, 0.35f);
    notes(e["money"], {988, 1319}, 0.06f, 0.3f);
    e["purchase"] = e["money"];
    tone(e["barrier"], 0.22f, 300, 650, 0.35f);
    tone(e["slowtime"], 0.45f, 700, 180, 0.35f);
    tone(e["press"], 0.03f, 1200, 900, 0.25f);
    notes(e["complete"], {523, 659, 784, 1047}, 0.1f, 0.35f);
    notes(e["lost"], {392, 330, 262, 196}, 0.14f, 0.35f);
    tone(e["bossHit"], 0.14f, 180, 90, 0.45f, true);
    noise(e["bossHit"], 0.1f, 0.3f, 0);
    notes(e["bossWin"], {523, 784, 659, 1047, 1319}, 0.11f, 0.35f);
    return e;
}

Sound::Sound() : effects_(synthesiseEffects()) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no audio: silence
        ownsSubsystem_ = true;
    }
    // No device to play on: silence, without asking the audio library to open
    // one (ALSA would complain on stderr).
    if (SDL_GetNumAudioDevices(0) == 0) return;
    SDL_AudioSpec want{}, got{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 12 ms: an effect starts with its frame
    want.callback = &Sound::mix;
    want.userdata = this;
    // No changes are allowed (the last 0), so SDL converts where the device differs and mix() is
    // asked for 16-bit mono. The device opens paused.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
    // Closing ends the callbacks before mixer_ and the samples are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::setOn(bool on) {
    on_ = on;
    if (!on_ && device_) {
        SDL_LockAudioDevice(device_);
        mixer_.stopEffects();
        mixer_.setMusic(nullptr);
        SDL_UnlockAudioDevice(device_);
    }
}

void Sound::setMusic(const std::string& loop) {
    // One loop made a call, the wanted one first.
    if (loops_.size() < musicLoops().size()) {
        std::string next = loop;
        if (next.empty() || loops_.count(next))
            for (const std::string& n : musicLoops())
                if (!loops_.count(n)) {
                    next = n;
                    break;
                }
        if (!loops_.count(next)) loops_.emplace(next, synthesiseLoop(next));
    }
    // While sound is off no loop is wanted, so music_ goes empty and the loop can start afresh at
    // a call after sound is on again.
    const std::string wanted = on_ ? loop : std::string{};
    if (wanted == music_) return;
    auto it = loops_.find(wanted);
    if (!wanted.empty() && it == loops_.end()) return;  // not made yet: the next call
    music_ = wanted;
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    // The mixer is handed a pointer; entries of a std::map stay in place as more loops are added.
    mixer_.setMusic(wanted.empty() ? nullptr : &it->second);
    SDL_UnlockAudioDevice(device_);
}

void Sound::hold(bool held) {
    held_ = held;
    if (device_) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

void Sound::play(const Cues& cues) {
    const auto& recent = cues.recent();
    // Cues of a frame already heard, up to how many of them were heard then.
    std::size_t sameFrame = 0;
    for (const Cue& c : recent) {
        if (c.frame < seenFrame_) continue;
        // Example: one cue of frame 10 was heard. Of cues at 10, 10 and 11 the first is passed
        // over, the other two start, and frame 11 with a count of 1 is noted.
        if (c.frame == seenFrame_ && sameFrame++ < seenCount_) continue;
        // A cue that comes while sound is off or held counts as heard and is not played later.
        if (on_ && !held_) start(c.name);
    }
    if (!recent.empty()) {
        const std::uint64_t last = recent.back().frame;
        seenCount_ = static_cast<std::size_t>(
            std::count_if(recent.begin(), recent.end(), [&](const Cue& c) { return c.frame == last; }));
        seenFrame_ = last;
    }
}

void Sound::start(const std::string& cue) {
    auto it = effects_.find(cue);
    if (it == effects_.end() || !device_) return;
    SDL_LockAudioDevice(device_);
    mixer_.start(&it->second);
    SDL_UnlockAudioDevice(device_);
}

// len is in bytes: 1024 are 512 samples. SDL holds the device lock during the call.
void Sound::mix(void* self, Uint8* stream, int len) {
    auto& s = *static_cast<Sound*>(self);
    s.mixer_.mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

}  // namespace host::sdl
