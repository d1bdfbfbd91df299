#pragma once
// A play session: what the platform does around the game's frames, the same in
// the window and in the driver, so that a recorded session replays exactly.
//
//  - Keys: back (Escape and the phone's back key) taps the button the scene
//    offers for it, or does the scene's own step back, or quits (nothing while
//    an advert shows); mute flips the "Sound" key of the store;
//    fullscreen is counted for the window to apply.
//  - Going to the background: play in progress is paused as a tap on its pause
//    button would, frames run (undrawn) until the level's own freeze holds (at
//    most one second of game time, or until the scene changes), the store is
//    committed, and then no frame runs until the return. Play that was paused
//    comes back under a cover that the next tap lifts and that reaches nothing
//    else. Losing the focus pauses play the same way, and frames go on.
//  - Every input is stamped with the count of frames played before it, for
//    the recording.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/feel.h"
#include "host/input.h"
#include "host/math.h"

namespace host {

class Game;
class Object;

// The largest 16:9 rectangle centred in an output of the given pixel size, on
// whole pixels; never smaller than 1 × 1.
Viewport letterbox(int width, int height);

enum class HardKey { Back, Mute, Fullscreen };
// "Escape", "back", "M", "F11"; null for a name no key has.
const char* keyName(HardKey k);
bool keyByName(const std::string& name, HardKey& out);

// Keys held to steer the cube, and the tap keys: the arrows and A, D, W, S
// steer; Space and Enter tap. "Left", "Right", "Up", "Down", "A", "D", "W",
// "S", "Space", "Enter"; false for a name no such key has.
bool isPlayKey(const std::string& name);
// A game controller's buttons: A taps, B and Back are the back key, Start
// pauses and resumes a fight (and taps elsewhere).
enum class PadButton { A, B, Start, Back };
const char* padName(PadButton b);
bool padByName(const std::string& name, PadButton& out);

// What the game's scenes offer the platform; each answers for the current scene.
struct Controls {
    // The button a tap on which pauses play, while play is in progress; null otherwise.
    std::function<Object*(Game&)> pauseButton;
    // The resume button, while the pause panel shows; null otherwise.
    std::function<Object*(Game&)> resumeButton;
    // The button the back key taps in a scene with one (the shops' back buttons); null otherwise.
    std::function<Object*(Game&)> backButton;
    // Where the scene steps back itself (no button to tap): does it and answers true.
    std::function<bool(Game&)> backAction;
    // The close button of a panel shown over everything (the settings), which
    // the back key taps before anything else; null while none shows.
    std::function<Object*(Game&)> panelClose;
    // What a tap key taps: the first button of the panel that shows (or the
    // main menu's Play); null where there is none.
    std::function<Object*(Game&)> firstButton;
    // Where there is no panel, a tap key taps the middle of this object (the
    // arena); null where there is none.
    std::function<Object*(Game&)> arena;
    // The music the scene plays now: "menu", "level1" to "level4", "boss";
    // empty for none (paused play).
    std::function<std::string(Game&)> music;
    // Scenes where the back key quits (the main menu and the start scene).
    std::function<bool(Game&)> backQuits;
};

// The session's inputs as driver-script lines, each at the count of frames
// played before it; the window writes them out as a recording.
class InputLog {
public:
    virtual ~InputLog() = default;
    virtual void input(std::uint64_t played, const std::string& line) = 0;
};

class Session {
public:
    // The store key of the sound switch: 1 on, 0 off, absent on.
    static constexpr const char* kSoundKey = Feel::kSound;
    // Longest the background waits for the level's freeze, in game seconds.
    static constexpr double kFreezeWait = 1.0;

    Session(Game& game, Controls controls);

    // One frame of play; nothing while in the background or under the cover.
    void frame();
    // Frames that ran through frame().
    std::uint64_t played() const { return played_; }
    bool running() const { return !background_ && !covered_; }

    // The pointer in screen pixels, as the window's mouse or first finger gives it.
    void pointerDown(Vec2 px);
    void pointerUp(Vec2 px);
    void pointerMove(Vec2 px);
    // The drawable size in pixels; the game's viewport is its letterbox.
    void setViewport(int width, int height);

    void key(HardKey k);
    // Steering and tap keys, by name (see isPlayKey); a key held is no press,
    // and a key already down is not pressed again by the keyboard's repeat.
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    void pad(PadButton b);
    // The controller's stick, each axis from -1 to 1 (x right, y up).
    void stick(Vec2 at);
    // A tap of the tap keys and the controller's A.
    void act();
    // How hard the cube is steered now, each axis from -1 to 1.
    Vec2 steer() const;
    void background();
    void foreground();
    void focusLost();

    bool inBackground() const { return background_; }
    bool covered() const { return covered_; }
    bool quitAsked() const { return quit_; }
    // Fullscreen toggles asked for so far; the window applies each.
    std::uint64_t fullscreenToggles() const { return fullscreen_; }
    bool soundOn() const;
    // The loop to play now: the scene's, while the game shows and both the
    // sound and the music are on; empty for none.
    std::string music() const;

    // While it answers true (an advert shows), going to the background holds
    // everything as it is.
    std::function<bool()> advertShowing;
    void setInputLog(InputLog* log) { log_ = log; }

    Game& game() { return game_; }

private:
    void note(const std::string& line);
    static std::string px(Vec2 p);
    // Presses `o` now; the release follows after the next frame.
    void tap(Object& o);
    void pauseForThePlayer();
    void back();
    // Keys and stick let go (the app left; their releases may never come).
    void letGo();

    Game& game_;
    Controls controls_;
    InputLog* log_ = nullptr;
    std::uint64_t played_ = 0;
    bool background_ = false, covered_ = false, coverWanted_ = false, coverPressed_ = false;
    bool quit_ = false;
    std::uint64_t fullscreen_ = 0;
    // The pointer held on the game, and where it last was.
    bool held_ = false;
    Vec2 last_;
    // A tap the session made, waiting for its release.
    bool tapping_ = false;
    Vec2 tapAt_;
    int viewW_ = 0, viewH_ = 0;
    std::vector<std::string> heldKeys_;
    Vec2 stick_;
};

}  // namespace host
