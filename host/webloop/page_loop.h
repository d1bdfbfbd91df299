#pragma once
// host/webloop/: the browser page's loop, the window's parts driven by the browser's animation frames.
// The game in a browser page: the window's frame pacer, event router, painter
// and letterbox driven by the browser's animation frames instead of a loop of
// its own, with the profile in the page's IndexedDB (host/webloop/page.js).
//
// Use (app/page.cpp): once the page has read the profile's records from
// IndexedDB, make one PageLoop and start it:
//     auto loop = std::make_unique<PageLoop>(game::makeGame(), records, kept);
//     loop.release()->start();
// It starts in steps, a task each (SDL and the window, the renderer, the
// painter), then tells the page (bombcube_page_started) and takes the
// browser's animation frames. It lives as long as the page does.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/game.h"
#include "host/sdl/events.h"
#include "host/sdl/handles.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/painter.h"
#include "host/sdl/screen.h"
#include "host/sdl/sound.h"
#include "host/sdl/window.h"
#include "host/session.h"
#include "host/setup.h"
#include "host/web.h"
#include "host/webloop/sync_plan.h"
#include "host/webloop/web_prefs.h"

namespace host::webloop {

class PageLoop {
public:
    // `setup` is the game the page plays; `records`: the profile as read
    // from IndexedDB; `kept` false to play from memory (the browser keeps no
    // profile).
    PageLoop(const GameSetup& setup, std::map<std::string, std::int32_t> records, bool kept);
    ~PageLoop();
    PageLoop(const PageLoop&) = delete;
    PageLoop& operator=(const PageLoop&) = delete;

    // Starts SDL and the drawing in steps, each in a task of its own.
    void start();
    // Started: the game draws in the page.
    bool ok() const { return ok_; }
    // The first tap or key: the sound is built then, inside the input's
    // handler, since a browser plays none before (and lets it start there).
    void buildSound();

    // The browser's animation frame: runs the game frames that are due and draws.
    static void onAnimationFrame(void* loop) { static_cast<PageLoop*>(loop)->animationFrame(); }

    // While the picture stands still (kRestAfter frames in a row undrawn) the
    // page gives up its animation frames, which cost the browser far more than
    // the game's frames do, and runs the frames that are due from a timer
    // every kRestTickMs instead: 60 a second still, a dozen at a time, since
    // each wake-up costs the browser more than the frames it runs. A picture
    // that changes, or any input (wake()), brings them back; up to
    // kRestCatchUp frames owed then run at once, so none is lost.
    static constexpr std::uint64_t kRestAfter = 30;
    static constexpr int kRestTickMs = 200;
    static constexpr std::uint64_t kRestCatchUp = 30;
    static void onRestTick(void* loop) { static_cast<PageLoop*>(loop)->restTick(); }
    // Input came: animation frames again, so the game answers within one.
    void wake();
    bool resting() const { return resting_; }

    // The page went to the background (hidden) or came back; it is being
    // closed. Hidden is the session's background: play in progress pauses,
    // the store commits and is written out at once, and no frame runs until
    // the return, which shows the last frame under the cover until a tap.
    void hidden();
    void shown();
    void closing();
    // The browser's back gesture: the back key, as a phone's window gets it.
    void back();
    // A transaction of the profile ended: 0 written, 1 failed, 2 refused
    // because the profile is another tab's now.
    void committed(int status);
    // The connection to the database was closed under the page.
    void storeLost();
    // Another tab plays the profile now: play stops as it is (a level in play
    // stays paused); `commitFirst` commits what is owed first, while the
    // profile is still this tab's.
    void letGo(bool commitFirst);
    // The profile is this tab's again: play goes on with what the store holds.
    void takeBack(std::map<std::string, std::int32_t> records);
    // Something is owed to the store or on its way there.
    bool storeBusy() const { return prefs_->owed() || prefs_->inFlight(); }
    // The phone is held upright (the page covers the game with a card asking
    // for a turn) or turned back. While upright, play in progress is paused as
    // when the focus goes, at once and whenever a level starts under the card;
    // turned back, it stays paused until the player resumes.
    void upright(bool on);
    bool isUpright() const { return upright_; }

    // What the page's test hook reads.
    const std::string& scene() const { return game_->sceneName(); }
    std::int32_t pref(const std::string& key) const { return prefs_->get(key); }
    std::uint64_t frames() const { return game_->frameCount(); }
    // The loop the session plays now (empty: none); valid until the next call.
    const std::string& music() {
        music_ = session_->music();
        return music_;
    }
    std::int64_t pulses() const { return game_->feel().pulses(); }
    // Milliseconds spent in the animation frames that ran a game frame, and
    // how many those were (the browser benchmark's frame CPU).
    double busyMs() const { return busyMs_; }
    std::uint64_t busyFrames() const { return busyFrames_; }
    // Times the loop was woken (animation frames and rest ticks), and the
    // frames dropped as too late since play last came back from the background.
    std::uint64_t wakeups() const { return wakeups_; }
    std::uint64_t dropped() const { return pacer_.dropped(); }
    // Frames drawn (a picture sent to WebGL) and left undrawn as unchanged.
    std::uint64_t drawnFrames() const { return screen_ ? screen_->drawn() : 0; }
    std::uint64_t undrawnFrames() const { return screen_ ? screen_->skipped() : 0; }
    // The centre of a shown object of the current scene in the page's CSS pixels.
    std::optional<Vec2> where(const std::string& name) const;
    // The same as "X Y", or "" for none; valid until the next call.
    const std::string& whereText(const std::string& name);
    // Every shown button of the scene (a pointer-sensitive object of the
    // screen's UI) as the rectangle a touch takes it in, in CSS pixels: one a
    // line, "NAME LEFT TOP WIDTH HEIGHT"; valid until the next call.
    const std::string& buttonsText();

private:
    static void onStartStep(void* loop) { static_cast<PageLoop*>(loop)->startStep(); }
    void startStep();
    // Makes one more loop of the music.
    static void onSoundStep(void* loop) { static_cast<PageLoop*>(loop)->soundStep(); }
    void soundStep();
    void animationFrame();
    // Reads what the device offers (vibration, calm motion) into the game.
    void feelTheDevice();
    // Stored values outside their ranges are put back inside, each said on the console.
    void correctStored();
    void fitCanvas();
    void measure();
    void pump();
    void draw();
    void rest();
    void restTick();
    void restLater();
    // The frames due `ns` after the start, with a rest's larger catch-up.
    std::uint64_t take(std::int64_t ns);
    void syncIfDue(bool urgent);
    // Writes what the store committed out to IndexedDB at once.
    void flush();
    void pauseIfUpright();

    std::unique_ptr<WebPrefs> prefs_;
    sdl::HouseAds ads_;
    SystemWeb web_;  // window.open, in a page
    std::unique_ptr<Game> game_;
    std::unique_ptr<Session> session_;
    std::optional<sdl::Sound> sound_;  // built at the first tap or key
    bool sdlUp_ = false, ttfUp_ = false, ok_ = false;
    int startStep_ = 0;
    bool soundPending_ = false;
    std::size_t musicMade_ = 0;  // music loops asked for so far
    sdl::WindowHandle window_;
    sdl::RendererHandle renderer_;
    std::unique_ptr<sdl::Painter> painter_;
    std::unique_ptr<sdl::Screen> screen_;
    std::unique_ptr<sdl::EventRouter> events_;
    sdl::WindowSize size_;
    int cssW_ = 0, cssH_ = 0;
    double dpr_ = 0;
    sdl::FramePacer pacer_;
    double startMs_ = 0;
    bool wasRunning_ = true;
    bool drawnOnce_ = false;
    std::uint64_t committed_ = 0;  // the store's commits seen so far
    SyncPlan sync_;
    std::string music_;
    std::uint64_t feltAt_ = 0;  // the frame the device was last read in
    Controls controls_;
    std::function<std::vector<std::string>(Prefs&)> correctLoaded_;
    std::function<void(Game&)> changedElsewhere_;
    bool upright_ = false;
    std::uint64_t unchanged_ = 0;  // pictures in a row left undrawn
    bool resting_ = false, tickPending_ = false;
    bool catchUp_ = false;  // frames owed by a rest tick may run at once
    std::uint64_t wakeups_ = 0;
    bool failing_ = false;  // the last transaction failed
    bool away_ = false;     // another tab plays the profile
    std::int64_t purchases_ = 0;
    std::string sceneSeen_;
    std::string whereText_, buttonsText_;
    double busyMs_ = 0;
    std::uint64_t busyFrames_ = 0;
};

}  // namespace host::webloop
