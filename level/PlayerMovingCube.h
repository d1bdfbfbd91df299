#pragma once
// Moves the cube along the floor with the pointer, between bounds that follow the side walls.
#include <cstdint>
#include "host/script.h"

namespace game {

class PlayerMovingCube : public host::Script {
public:
    static inline float mousPPX = 7.84f;
    static inline float mous_PPX = -7.84f;
    host::Ref player;
    host::Ref wall1;  // right wall
    host::Ref wall2;  // left wall

    // How fast held keys or a stick move the cube, in world units a second of real time.
    static constexpr float kSteerSpeed = 12;

    void onPointerDrag() override;
    void onFrame() override;

private:
    // The cube may follow the player now: the gates a drag has.
    bool movable(const host::Object* cube) const;
};

}  // namespace game
