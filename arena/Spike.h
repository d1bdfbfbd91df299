#pragma once
// A spike on a side wall. It follows its wall; those of the first kind slide
// out by one unit when the left wall moves and go 2 s after reaching it. Any
// shown spike ends the run once the cube reaches the arena's edge.
#include <cstdint>
#include "host/script.h"

namespace game {

class Spike : public host::Script {
public:
    host::Ref player;
    host::Ref wall1;  // the wall a first-kind spike follows
    host::Ref wall2;  // the wall a second-kind spike follows
    std::int32_t spike = 1;
    float r = 0;   // a first-kind spike rests at wall1's x + r
    float r1 = 0;  // a second-kind spike rests at wall2's x − r1
    static inline bool shouldAnimSpike1 = false;

    void needs(host::Needs& n) const override;
    void onFrame() override;
    void Stop();
};

}  // namespace game
