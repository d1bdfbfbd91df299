/*
 * Turns SDL game controller events into calls on a Session and sends vibration the other way.
 * Opened controllers are kept by instance id; they all feed one shared stick position, and D-pad
 * directions go in as key names. Vibration prefers a separate haptic device and falls back on the
 * controllers' own rumble motors.
 */
#include "host/sdl/controllers.h"

#include <cmath>

#include "host/session.h"

namespace host::sdl {

Controllers::Controllers() {
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    // Some platforms (a browser) have controllers and no haptic subsystem.
    hapticUp_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (hapticUp_ && SDL_NumHaptics() > 0) {
        haptic_ = SDL_HapticOpen(0);
        // A device that cannot rumble is closed at once, so a non-null haptic_ always means a
        // usable one; canVibrate() and pulse() rely on that.
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
}

// Devices are closed before their subsystems quit, and only subsystems that came up are quit,
// since SDL counts each init.
Controllers::~Controllers() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticUp_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Controllers::open(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL also announces controllers present at startup as added, so one may be opened twice; the
    // close drops the extra reference and the first stays open.
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
}

float Controllers::axis(Sint16 raw) {
    // -32768 / 32767 falls just below -1, hence the clamp. With a dead zone of 0.2, for example, a
    // deflection of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    const float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
    if (std::fabs(v) < kDeadZone) return 0;
    // From the dead zone's edge the stick goes from 0 to full.
    return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

bool Controllers::handle(const SDL_Event& e, Session& session) {
    switch (e.type) {
    // Here `which` is a device index; in the removal event it is the instance id that keys pads_.
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        // A stick held when its controller went lets go.
        stick_ = {};
        session.stick(stick_);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const char* steer = nullptr;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: steer = "Left"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: steer = "Right"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: steer = "Up"; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: steer = "Down"; break;
        default: break;
        }
        if (steer) {
            if (down) session.keyDown(steer);
            else session.keyUp(steer);
            return true;
        }
        // Other buttons act on the press alone; their release is consumed.
        if (!down) return true;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: session.pad(PadButton::A); break;
        case SDL_CONTROLLER_BUTTON_B: session.pad(PadButton::B); break;
        case SDL_CONTROLLER_BUTTON_START: session.pad(PadButton::Start); break;
        case SDL_CONTROLLER_BUTTON_BACK: session.pad(PadButton::Back); break;
        default: break;
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // SDL's y grows downward; the game's grows upward.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = axis(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = -axis(e.caxis.value);
        else return true;
        // An event carries one axis, so stick_ supplies the other's last value.
        session.stick(stick_);
        return true;
    }
    default: return false;
    }
}

bool Controllers::canVibrate() const {
    if (haptic_) return true;
    for (const auto& [id, pad] : pads_)
        if (SDL_GameControllerHasRumble(pad)) return true;
    return false;
}

// `ms` must not be negative: the cast to unsigned would make it a huge duration.
void Controllers::pulse(int ms) {
    if (haptic_) {
        SDL_HapticRumblePlay(haptic_, 1.0f, static_cast<Uint32>(ms));
        return;
    }
    for (const auto& [id, pad] : pads_)
        if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, static_cast<Uint32>(ms));
}

}  // namespace host::sdl
