#pragma once
// Sets an integer parameter on an object's animator; a missing object or
// animator takes nothing, so scene data without it still plays.
#include <cstdint>

#include "host/scene.h"

namespace game {

inline void setParam(host::Object* o, const char* name, std::int32_t v) {
    if (!o) return;
    if (host::Animator* a = o->animator()) a->setInteger(name, v);
}

}  // namespace game
