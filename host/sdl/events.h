#pragma once
// Turns SDL's events into the session's inputs (pointer, keys, going to the
// background and back, losing the focus), or the advert panel's pointer, and
// into a request to quit.
//
// Mouse and the first touch are one pointer. A press belongs to the game or to
// the advert's panel, whichever showed when it went down, and its release goes
// to the same one: the game's object that got a press always gets its release,
// even when the press opened an advert. Positions become output pixels, the
// game's screen pixels.
#include <SDL.h>

#include "host/math.h"

namespace host {
class Session;
}

namespace host::sdl {

class HouseAds;
class Controllers;

// The window's size in points (SDL's mouse coordinates) and its renderer's in pixels.
struct WindowSize {
    int windowW = 1280, windowH = 720;
    int outputW = 1280, outputH = 720;
};

class EventRouter {
public:
    EventRouter(Session& session, HouseAds& ads) : session_(session), ads_(ads) {}

    void handle(const SDL_Event& e, const WindowSize& size);
    // The window was closed (the back key's quit is the session's).
    bool quitAsked() const { return quit_; }
    // Whether losing the focus pauses play (it does unless turned off).
    void pauseWhenUnfocused(bool on) { focusPauses_ = on; }
    // The game controllers, once they are started (null: none yet).
    void useControllers(Controllers* c) { controllers_ = c; }
    // The SDL key a steering or tap key is (see Session::keyDown), or null.
    static const char* playKeyName(SDL_Keycode k);

private:
    enum class Owner { None, Game, Advert };
    enum class Device { Mouse, Finger };
    void down(Vec2 px, Device d);
    void up(Vec2 px, Device d);
    void move(Vec2 px, Device d);
    // A tap key on the advert's panel: its button, as a click would; false when none shows.
    bool advertTap();

    Session& session_;
    HouseAds& ads_;
    Owner owner_ = Owner::None;
    Device device_ = Device::Mouse;  // what holds the pointer down
    // The finger that is the pointer while it touches; other fingers are ignored.
    bool touching_ = false;
    SDL_FingerID finger_ = 0;
    bool quit_ = false;
    bool focusPauses_ = true;
    Controllers* controllers_ = nullptr;
};

}  // namespace host::sdl
