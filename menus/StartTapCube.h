#pragma once
// The start scene's cube: a release on it fades a black cover in over the
// screen, one step a frame, and then opens the main menu.
#include <cstdint>

#include "host/script.h"

namespace game {

class StartTapCube : public host::Script {
public:
    host::Ref transCub;  // the cover, drawn over everything

    void needs(host::Needs& n) const override;
    void onCreate() override;
    void onPointerRelease() override;
    // Starts the fade just as a release does.
    void Trans();
    host::Sequence Tr();

private:
    // The fade step; the cover's opacity is i / 255. Every running fade shares it.
    std::int32_t i = 0;
    void cover(float alpha) const;
};

}  // namespace game
