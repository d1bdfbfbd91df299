#pragma once
// A script that, at start, makes its object the one its class's handles name
// (a particle effect, an animator), so other scripts reach the object through
// a class-wide handle; an animator's holder also puts it at rest.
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

}  // namespace game
