#pragma once
// Cues: named moments the game's scripts post where something shows or sounds
// (a landing, a hit, a catch, a purchase, a level complete, a loss, a boss hit),
// each with a world position. The painter and the sound play them; they change
// no game state and draw nothing from the game's random source.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/math.h"

namespace host {

struct Cue {
    std::string name;
    Vec3 at;              // world position
    std::uint64_t frame;  // the game frame it was posted in
};

class Cues {
public:
    // How long a cue is kept for the looks to play it, in frames.
    static constexpr std::uint64_t kKeptFrames = 90;
    static constexpr std::size_t kMaxKept = 256;

    explicit Cues(const std::uint64_t& frame) : frame_(frame) {}

    // Told of every cue as it is posted (the vibration follows some).
    std::function<void(const std::string& name)> posted;

    void post(const std::string& name, Vec3 at) {
        if (posted) posted(name);
        const std::int64_t n = counts_[name];
        if (n < std::numeric_limits<std::int64_t>::max()) counts_[name] = n + 1;
        recent_.push_back({name, at, frame_});
        // Old cues go, and a flood keeps only the newest: what is kept stays bounded.
        std::size_t gone = 0;
        while (gone < recent_.size() && recent_[gone].frame + kKeptFrames < frame_) ++gone;
        if (recent_.size() - gone > kMaxKept) gone = recent_.size() - kMaxKept;
        if (gone) recent_.erase(recent_.begin(), recent_.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    // Cues of that name posted since the scene loaded.
    std::int64_t count(const std::string& name) const {
        auto it = counts_.find(name);
        return it == counts_.end() ? 0 : it->second;
    }
    // Cues of the last kKeptFrames frames, oldest first.
    const std::vector<Cue>& recent() const { return recent_; }
    // A new scene starts with no cues.
    void clear() {
        counts_.clear();
        recent_.clear();
    }

private:
    const std::uint64_t& frame_;
    std::map<std::string, std::int64_t> counts_;
    std::vector<Cue> recent_;
};

}  // namespace host
