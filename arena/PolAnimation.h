#pragma once
// The floor: from level 3 every 5 s it moves the floor or one wall (or lets
// everything rest); from level 4 a wall may turn red for a while, and this
// script fades the walls' colours frame by frame.
#include <cstdint>
#include "host/script.h"

namespace game {

class PolAnimation : public host::Script {
public:
    // 0 turning or staying red, 1 turning back to white, 2 white.
    static inline std::int32_t firstWALLcolor = 2;   // wall 2's (left)
    static inline std::int32_t secondWALLcolor = 2;  // wall 1's (right)

    void onStart() override;
    void onFrame() override;

    void StopChanging();
    void StopChanging2();
    // The reset calls of the floor, wall 1 and wall 2 moves.
    void ccc();
    void vvv();
    void ggg();

    host::Sequence WallMove();
    host::Sequence ColorChange();

private:
    // One wall's colour phase; `stop` is scheduled on every frame the wall is red.
    void fade(std::int32_t& phase, host::Ref wall, void (PolAnimation::*stop)());

    host::Ref animator;  // its own object's
    std::int32_t i = 0;
    std::int32_t o = 0;
    std::int32_t rand = 0;
    std::int32_t rand1 = 0;
    host::Color red{1, 0, 0, 1};
    host::Color white{1, 1, 1, 1};
    // One working colour serves both walls.
    host::Color my{1, 1, 1, 1};
};

}  // namespace game
