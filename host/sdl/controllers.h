#pragma once
// host/sdl/: the window: SDL events, the painter, sound, music, controllers and the house adverts.
// Game controllers and the device's vibration in the window. Started after
// the first frame shows (SDL's controller and haptic subsystems look through
// the devices, which the first frame need not wait for). A controller's left
// stick and pad steer, its A taps, B and Back are the back key and Start
// pauses; the first haptic device, or else a controller that rumbles, gives
// the game's vibration pulses.
#include <SDL.h>

#include <map>

#include "host/math.h"

namespace host {
class Session;
}

namespace host::sdl {

class Controllers {
public:
    // The stick's middle, where a worn stick rests off centre, counts as still.
    static constexpr float kDeadZone = 0.25f;

    Controllers();
    ~Controllers();
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;

    // The controller events (others are left alone); true when it was one.
    bool handle(const SDL_Event& e, Session& session);
    // Whether a pulse can be felt, and one of `ms` milliseconds.
    bool canVibrate() const;
    void pulse(int ms);
    // A stick axis from SDL's -32768..32767 to -1..1, with the dead zone.
    static float axis(Sint16 raw);

private:
    void open(int index);
    bool ok_ = false, hapticUp_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    SDL_Haptic* haptic_ = nullptr;
    Vec2 stick_;
};

}  // namespace host::sdl
