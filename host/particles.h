#pragma once
// Particle effects: emit(N) starts N particles at once from the effect's own
// object. Particles are only a look; they take no part in physics.
#include <cstdint>
#include <vector>

#include "host/math.h"

namespace host {

struct ParticleDef {
    Color color;
    float speed = 3;     // view units per second, at most
    float lifetime = 0.8f;  // seconds of real time
    float size = 0.08f;
};

struct Particle {
    Vec2 position, velocity;
    float age = 0;
};

class ParticleEffect {
public:
    explicit ParticleEffect(ParticleDef def) : def_(def) {}
    const ParticleDef& def() const { return def_; }
    // Particles emitted since the effect was made.
    std::int64_t emitted() const { return emitted_; }
    const std::vector<Particle>& live() const { return live_; }

    // Emission and ageing are done by the game, which knows the object's place.
    void add(Particle p) { live_.push_back(p); }
    void count(int n) { emitted_ += n; }
    void advance(float dt);

private:
    ParticleDef def_;
    std::int64_t emitted_ = 0;
    std::vector<Particle> live_;
};

inline constexpr std::size_t kMaxLiveParticles = 400;

}  // namespace host
