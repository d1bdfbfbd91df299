#pragma once
// Animators: named integer parameters, and keyframed clips that the
// parameters select. A clip belongs to one parameter and one value; setting
// the parameter to that value starts it from its first key. It plays once on
// scaled game time and holds its last key. Setting the parameter to another
// value stops it and puts the channels it wrote back to their rest values
// (those the object was built with). Each clip writes only the channels it has
// keys for: the local position as an offset from rest, the local scale, and
// the alpha of the object's colour.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/math.h"

namespace host {

template <class T>
struct Key {
    float time = 0;  // seconds from the clip's start
    T value{};
};

struct Clip {
    std::string param;
    std::int32_t value = 0;
    std::vector<Key<Vec3>> offset;  // local-position offset from rest
    std::vector<Key<Vec3>> scale;   // local scale
    std::vector<Key<float>> alpha;  // colour alpha
    // The time of its last key.
    float length() const;
};

// The channels a clip writes, sampled at one moment; unset where it has no keys.
struct ClipPose {
    std::optional<Vec3> offset, scale;
    std::optional<float> alpha;
};
ClipPose sample(const Clip& clip, float t);

class Animator {
public:
    Animator() = default;
    explicit Animator(std::vector<Clip> clips) : clips_(std::move(clips)) {}

    // A change of value stops the parameter's running clip and starts the clip
    // of the new value, if it has one; setting the value it already has does nothing.
    void setInteger(const std::string& name, std::int32_t v);
    // An absent parameter reads 0.
    std::int32_t getInteger(const std::string& name) const {
        auto it = params_.find(name);
        return it == params_.end() ? 0 : it->second;
    }
    const std::map<std::string, std::int32_t>& params() const { return params_; }
    const std::vector<Clip>& clips() const { return clips_; }

    // A clip that is playing or holding its last key.
    struct Playing {
        std::size_t clip;
        float time = 0;
        bool fresh = true;  // started since the last advance: shows its first key next
    };
    const std::vector<Playing>& playing() const { return playing_; }
    // Clips stopped since the last advance, whose channels go back to rest.
    std::vector<std::size_t> takeStopped() { return std::exchange(stopped_, {}); }
    // Moves every playing clip on by dt seconds of game time (a clip started
    // since the last advance stays on its first key).
    void advance(float dt);

private:
    std::vector<Clip> clips_;
    std::map<std::string, std::int32_t> params_;
    std::vector<Playing> playing_;
    std::vector<std::size_t> stopped_;
};

}  // namespace host
