#pragma once
// The bot's one finger. It touches the screen only through the pointer events
// the window's mouse makes (host/input.h), at screen pixels: presses land on
// whatever the game's hit test finds there, as a person's would.
#include "host/game.h"

namespace bot {

class Finger {
public:
    // Called once before each game frame: a tap begun last frame lifts now.
    void beginFrame(host::Game& g) {
        if (lifting_) {
            lifting_ = false;
            lift(g);
        }
    }
    // Down at a screen point, or, when already down, moved there.
    void hold(host::Game& g, host::Vec2 screen) {
        if (!down_) {
            g.input().press(screen);
            down_ = true;
        } else {
            g.input().move(screen);
        }
        at_ = screen;
    }
    // Down now, up in the next frame (a press of one frame, as a quick tap).
    void tap(host::Game& g, host::Vec2 screen) {
        if (down_) lift(g);
        hold(g, screen);
        lifting_ = true;
    }
    void lift(host::Game& g) {
        if (!down_) return;
        g.input().release(at_);
        down_ = false;
    }
    bool down() const { return down_; }
    // A tap still owes its release.
    bool busy() const { return lifting_; }

private:
    bool down_ = false;
    bool lifting_ = false;
    host::Vec2 at_;
};

}  // namespace bot
