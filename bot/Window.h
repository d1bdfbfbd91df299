#pragma once
// The bot's game shown in a window: one drawn frame per 1/60 s. The bot's
// finger moves the game's pointer, so the window's own mouse is left out.
#include <memory>
#include <string>

namespace host {
class Game;
}

namespace bot {

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    // Runs and draws one frame; false once the window has been closed.
    bool frame(host::Game& g);
    bool closed() const { return closed_; }

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    bool ok_ = false;
    bool closed_ = false;
    std::string error_;
};

}  // namespace bot
