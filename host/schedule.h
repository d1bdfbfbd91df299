#pragma once
// Delayed calls, timed sequences, the time scale and the scaled frame time.
// Every delay counts scaled game time, never the wall clock.
#include <coroutine>
#include <exception>
#include <utility>

namespace host {

// One frame is exactly this much real time, in the window and the driver alike.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
// Times are compared with this tolerance, so that a wait of a whole number of
// frames takes exactly that many frames despite float rounding.
inline constexpr double kTimeEpsilon = 1e-5;

// A timed sequence: a coroutine that runs one step per resumption and
// `co_await wait(s)` between steps. The host owns it once started.
class Sequence {
public:
    struct promise_type {
        float waitSeconds = 0;
        Sequence get_return_object() {
            return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    explicit operator bool() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    // Runs until the next wait or the end; returns the wait in seconds.
    float resume() {
        h_.promise().waitSeconds = 0;
        h_.resume();
        return h_.promise().waitSeconds;
    }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// The awaiter of a wait; made by wait(), never braced inline (a g++ 12 fault).
class Wait {
public:
    explicit Wait(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds_; }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

// Waits the given seconds of scaled game time; the wait ends at the first frame
// after they have passed.
inline Wait wait(float seconds) { return Wait{seconds}; }

}  // namespace host
