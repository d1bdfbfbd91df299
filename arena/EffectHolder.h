#pragma once
// The arena's effect holders. Each is a script that, at start, makes its
// object the one its class's handles name (a particle effect, an animator),
// so other scripts reach the object through a class-wide handle; an
// animator's holder also puts it at rest.
//
//     class ParticleRed : public EffectHolder<ParticleRed> {
//     public:
//         static inline host::Ref ps;
//         static constexpr host::Ref* kHandles[] = {&ps};
//     };
//
// A holder with `static constexpr RestParam kRest{"wall1", 1};` sets that
// animator parameter after the handles.
#include <cstdint>

#include "arena/Params.h"
#include "host/script.h"

namespace game {

struct RestParam {
    const char* name;
    std::int32_t value;
};

template <class Self>
class EffectHolder : public host::Script {
public:
    void onStart() override {
        for (host::Ref* handle : Self::kHandles) *handle = object().ref();
        if constexpr (requires { Self::kRest; }) setParam(&object(), Self::kRest.name, Self::kRest.value);
    }
};

// Registers its object's particle effect for red bomb landings on the left half.
class ParticleRed : public EffectHolder<ParticleRed> {
public:
    static inline host::Ref ps;

    static constexpr host::Ref* kHandles[] = {&ps};
};

// Registers its object's particle effect for red bomb landings on the right half.
class ParticleRed2 : public EffectHolder<ParticleRed2> {
public:
    static inline host::Ref ps2;

    static constexpr host::Ref* kHandles[] = {&ps2};
};

// Registers its object's particle effect for medical bomb catches.
class ParticleMediacl : public EffectHolder<ParticleMediacl> {
public:
    static inline host::Ref psMed;

    static constexpr host::Ref* kHandles[] = {&psMed};
};

// Registers its object's particle effect for money bomb catches.
class MoneyParticle : public EffectHolder<MoneyParticle> {
public:
    static inline host::Ref psMoney;

    static constexpr host::Ref* kHandles[] = {&psMoney};
};

// Registers its object's particle effect for time bomb catches.
class ParticleTimeBomb : public EffectHolder<ParticleTimeBomb> {
public:
    static inline host::Ref psTime;

    static constexpr host::Ref* kHandles[] = {&psTime};
};

// Registers its object's particle effect for spike losses.
class DeathParticle : public EffectHolder<DeathParticle> {
public:
    static inline host::Ref psDeath;

    static constexpr host::Ref* kHandles[] = {&psDeath};
};

// Registers the big barrier's animator and puts it at rest.
class BigBarierAnimation : public EffectHolder<BigBarierAnimation> {
public:
    static inline host::Ref bigBarierAnim;

    static constexpr host::Ref* kHandles[] = {&bigBarierAnim};
    static constexpr RestParam kRest{"BigBarier", 0};
};

// Registers the right wall's animator and its renderer (under the name
// `wall2Rend`, which the wall fades use for this wall) and puts it at rest.
class wall1Animation : public EffectHolder<wall1Animation> {
public:
    static inline host::Ref animW;
    static inline host::Ref wall2Rend;

    static constexpr host::Ref* kHandles[] = {&animW, &wall2Rend};
    static constexpr RestParam kRest{"wall1", 1};
};

// Registers the left wall's animator and its renderer (under the name
// `wall1Rend`, which the wall fades use for this wall) and puts it at rest.
class Wall2Animation : public EffectHolder<Wall2Animation> {
public:
    static inline host::Ref animW2;
    static inline host::Ref wall1Rend;

    static constexpr host::Ref* kHandles[] = {&animW2, &wall1Rend};
    static constexpr RestParam kRest{"wall2", 1};
};

}  // namespace game
