#pragma once
// The pointer: mouse and the first touch are one pointer. Events queue up
// between frames and are handed out in the frame's pointer phase.
#include <cstdint>
#include <vector>

#include "host/math.h"

namespace host {

// Where the 16:9 view sits on the screen, in screen pixels (y grows downward).
struct Viewport {
    float x = 0, y = 0, w = 1280, h = 720;
};

// A tap is a press and its release at once, with no drag between them: a
// key's or a controller's tap, which must not move what a drag moves.
enum class PointerKind { Press, Release, Move, Tap };

struct PointerEvent {
    PointerKind kind = PointerKind::Move;
    Vec2 screen;
    std::uint64_t target = 0;  // a press aimed at this object id (the driver); 0: hit-test
};

class Input {
public:
    void press(Vec2 screen, std::uint64_t target = 0) { queue_.push_back({PointerKind::Press, screen, target}); }
    void release(Vec2 screen) { queue_.push_back({PointerKind::Release, screen, 0}); }
    void move(Vec2 screen) { queue_.push_back({PointerKind::Move, screen, 0}); }
    void tap(Vec2 screen, std::uint64_t target) { queue_.push_back({PointerKind::Tap, screen, target}); }

    std::vector<PointerEvent> take() {
        std::vector<PointerEvent> out;
        out.swap(queue_);
        return out;
    }
    // The pointer's current screen position (the last event seen by the game).
    Vec2 pointer() const { return pointer_; }
    void setPointer(Vec2 p) { pointer_ = p; }

    Viewport viewport;

    // Where held keys or a controller's stick steer the cube this frame: each
    // axis from -1 to 1 (x right, y up); zero when nothing is held.
    Vec2 steer() const { return steer_; }
    void setSteer(Vec2 s) { steer_ = s; }

private:
    std::vector<PointerEvent> queue_;
    Vec2 pointer_{640, 360};
    Vec2 steer_;
};

}  // namespace host
