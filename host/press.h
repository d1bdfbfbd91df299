#pragma once
// The press feedback every button gives: on press its scaled object grows by
// a step in x and y, on release it shrinks back; the third component becomes 1.
#include "host/game.h"
#include "host/scene.h"

namespace host {

inline void pressFeedback(Object* o, float step) {
    if (!o) return;
    o->game().cues().post("press", o->position());
    const Vec3 s = o->localScale();
    o->setLocalScale({s.x + step, s.y + step, 1});
}

inline void releaseFeedback(Object* o, float step) {
    if (!o) return;
    const Vec3 s = o->localScale();
    o->setLocalScale({s.x - step, s.y - step, 1});
}

// The steps buttons grow by.
inline constexpr float kSmallStep = 0.0001f;  // one ten-thousandth of a unit of scale
inline constexpr float kMenuStep = 0.15f;
inline constexpr float kBuyStep = 0.05f;
inline constexpr float kBoosterStep = -0.1f;

}  // namespace host
