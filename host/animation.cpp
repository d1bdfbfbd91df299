#include "host/animation.h"

#include <algorithm>

namespace host {

namespace {

template <class T>
float lastTime(const std::vector<Key<T>>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

Vec3 lerp(Vec3 a, Vec3 b, float u) { return a + (b - a) * u; }
float lerp(float a, float b, float u) { return a + (b - a) * u; }

// Linear between keys; before the first key its value, after the last key held.
template <class T>
std::optional<T> at(const std::vector<Key<T>>& keys, float t) {
    if (keys.empty()) return std::nullopt;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key<T>& a = keys[i - 1];
        const Key<T>& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? lerp(a.value, b.value, (t - a.time) / span) : b.value;
        }
    }
    return keys.back().value;
}

}  // namespace

float Clip::length() const { return std::max({lastTime(offset), lastTime(scale), lastTime(alpha)}); }

ClipPose sample(const Clip& clip, float t) { return {at(clip.offset, t), at(clip.scale, t), at(clip.alpha, t)}; }

void Animator::setInteger(const std::string& name, std::int32_t v) {
    auto it = params_.find(name);
    if (it != params_.end() && it->second == v) return;
    params_[name] = v;
    // The parameter's running clip stops; its channels go back to rest at the next advance.
    for (auto p = playing_.begin(); p != playing_.end();) {
        if (clips_[p->clip].param == name) {
            stopped_.push_back(p->clip);
            p = playing_.erase(p);
        } else {
            ++p;
        }
    }
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].param == name && clips_[i].value == v) playing_.push_back({i});
}

void Animator::advance(float dt) {
    for (Playing& p : playing_) {
        if (p.fresh) {
            p.fresh = false;
            continue;
        }
        // Held at its last key once it has played through.
        p.time = std::min(p.time + dt, clips_[p.clip].length());
    }
}

}  // namespace host
