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
#include "host/sdl/music.h"

namespace host::sdl {


// The effects by the cue that plays them.
std::map<std::string, Samples> synthesiseEffects();

class Sound {
public:
    static constexpr int kRate = 44100;
    static constexpr std::size_t kVoices = Mixer::kVoices;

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
    // The loop to play (a name of musicLoops(); empty: none). The loops are
    // made one a call, after the first frame, so no frame waits for all of them.
    void setMusic(const std::string& loop);
    const std::string& music() const { return music_; }

private:
    static void mix(void* self, Uint8* stream, int len);
    void start(const std::string& cue);

    std::map<std::string, Samples> effects_;
    std::map<std::string, Samples> loops_;  // made one at a time, never changed once made
    std::string music_;
    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    bool on_ = true, held_ = false;
    Mixer mixer_;  // guarded by the device's lock
    std::uint64_t seenFrame_ = 0;
    std::size_t seenCount_ = 0;
};

}  // namespace host::sdl
