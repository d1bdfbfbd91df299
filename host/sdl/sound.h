#pragma once
// The game's sound: short effects synthesised at start-up (no sound files),
// played through SDL's audio as the game posts their cues. Without an audio
// device it is silent, and says nothing.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/cues.h"

namespace host::sdl {

// One effect's samples: mono, 16-bit, at Sound::kRate.
using Samples = std::vector<std::int16_t>;

// The effects by the cue that plays them.
std::map<std::string, Samples> synthesiseEffects();

class Sound {
public:
    static constexpr int kRate = 44100;
    static constexpr std::size_t kVoices = 8;

    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool open() const { return device_ != 0; }
    bool on() const { return on_; }
    void setOn(bool on);
    // Stops the device while the game is away, and starts it again.
    void hold(bool held);
    // Plays the cues posted since the last call.
    void play(const Cues& cues);

private:
    struct Voice {
        const Samples* samples;
        std::size_t at;
    };
    static void mix(void* self, Uint8* stream, int len);
    void start(const std::string& cue);

    std::map<std::string, Samples> effects_;
    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    bool on_ = true, held_ = false;
    std::vector<Voice> voices_;  // guarded by the device's lock
    std::uint64_t seenFrame_ = 0;
    std::size_t seenCount_ = 0;
};

}  // namespace host::sdl
