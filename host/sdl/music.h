#pragma once
// The game's music: short synthesised loops (no sound files), one for the
// menus, one for each bomb level (its tempo 8 % higher at each level from 1 to
// 4) and one for the boss fight; and the mixer that plays them under the
// effects, fading from one loop to the next.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::sdl {

using Samples = std::vector<std::int16_t>;

// The loops' names: "menu", "level1" to "level4", "boss".
const std::vector<std::string>& musicLoops();
// One loop's samples (mono, 16-bit, at kMusicRate), a whole number of bars
// that joins its end to its start; empty for a name no loop has.
Samples synthesiseLoop(const std::string& name);
inline constexpr int kMusicRate = 44100;
// Beats a minute of a loop.
float loopTempo(const std::string& name);

// The effects' voices and the music's, mixed into 16-bit samples. Plain
// logic: the sound's device calls mix() under its lock, and tests and the
// benchmark call it as they like.
class Mixer {
public:
    static constexpr std::size_t kVoices = 8;
    // A change of loop fades the old one out and the new one in over this long.
    static constexpr float kFadeSeconds = 0.5f;

    // An effect from its start; the oldest voice makes room. A burst of the
    // same effect within 256 samples plays once.
    void start(const Samples* effect);
    void stopEffects() { voices_.clear(); }
    // The loop to play from now on (null: none); the same loop goes on as it is.
    void setMusic(const Samples* loop);
    const Samples* music() const { return music_.loop; }
    void mix(std::int16_t* out, std::size_t n);
    std::size_t voices() const { return voices_.size(); }

private:
    struct Voice {
        const Samples* samples;
        std::size_t at;
    };
    struct Loop {
        const Samples* loop = nullptr;
        std::size_t at = 0;
        float gain = 0, target = 0;
    };
    std::vector<Voice> voices_;
    Loop music_, fading_;
};

}  // namespace host::sdl
