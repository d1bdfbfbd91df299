#include "host/webloop/page_loop.h"

#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/prefs.h"

// The page's side (host/webloop/page.js).
extern "C" {
void bombcube_page_commit(void* loop, const char* records);
void bombcube_page_notice(const char* text);
void bombcube_page_first_frame();
int bombcube_page_can_vibrate();
void bombcube_page_vibrate(int ms);
int bombcube_page_reduced_motion();
void bombcube_page_rest(int resting);
void bombcube_page_purchased();
void bombcube_page_started(void* loop);
}

namespace host::webloop {

PageLoop::PageLoop(const GameSetup& setup, std::map<std::string, std::int32_t> records, bool kept)
    : prefs_(std::make_unique<WebPrefs>(std::move(records), kept)),
      correctLoaded_(setup.correctLoaded),
      changedElsewhere_(setup.profileChangedElsewhere) {
    correctStored();
    game_ = std::make_unique<Game>(Services{*prefs_, ads_, web_}, setup.scenes);
    game_->loadScene(setup.startScene);
    controls_ = setup.controls;
    session_ = std::make_unique<Session>(*game_, controls_);
    session_->advertShowing = [this] { return ads_.showing(); };
    committed_ = prefs_->transactions();
    game_->feel().motor = [](int ms) { bombcube_page_vibrate(ms); };
    feelTheDevice();
}

void PageLoop::start() { emscripten_async_call(&PageLoop::onStartStep, this, 0); }

void PageLoop::startStep() {
    // One step a task, so the page answers between them and its first frame
    // waits for nothing but what it draws.
    switch (startStep_++) {
    case 0:
        sdlUp_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) == 0 || SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!sdlUp_) {
            std::fprintf(stderr, "bombcube: cannot start SDL video: %s\n", SDL_GetError());
            bombcube_page_notice("This browser cannot run the game.");
            return;
        }
        ttfUp_ = TTF_Init() == 0;
        // Keys only while the game's canvas has the focus, so the page stays usable around it.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        fitCanvas();
        // Made for WebGL at once: SDL would otherwise make the window again for its renderer.
        window_.reset(SDL_CreateWindow("bombcube", 0, 0, cssW_, cssH_,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL));
        break;
    case 1:
        if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (window_ && !renderer_) {
            // No WebGL: SDL's software renderer draws a surface of the window's
            // size in CSS pixels and puts it on the canvas unscaled, so a canvas
            // at the device's pixel ratio would show it in its top-left corner.
            // A window of one pixel per CSS pixel fills the canvas, and taps map
            // one to one; it is also all a software renderer can fill each frame.
            // The old window goes first: SDL empties the canvas when it does.
            window_.reset();
            window_.reset(SDL_CreateWindow("bombcube", 0, 0, cssW_, cssH_, SDL_WINDOW_RESIZABLE));
            if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!renderer_) {
            std::fprintf(stderr, "bombcube: cannot draw in the page: %s\n", SDL_GetError());
            bombcube_page_notice("This browser cannot draw the game.");
            return;
        }
        break;
    default:
        painter_ = std::make_unique<sdl::Painter>(renderer_.get(), ttfUp_ ? sdl::findFont() : std::string{});
        screen_ = std::make_unique<sdl::Screen>(renderer_.get(), *painter_);
        if (!painter_->hasFont())
            std::fprintf(stderr, "bombcube: %s; texts are not drawn\n", painter_->fontError().c_str());
        events_ = std::make_unique<sdl::EventRouter>(*session_, ads_);
        measure();
        startMs_ = emscripten_get_now();
        ok_ = true;
        bombcube_page_started(this);
        emscripten_set_main_loop_arg(&PageLoop::onAnimationFrame, this, 0, 0);
        return;
    }
    emscripten_async_call(&PageLoop::onStartStep, this, 0);
}

PageLoop::~PageLoop() {
    sound_.reset();
    events_.reset();
    screen_.reset();
    painter_.reset();
    renderer_.reset();
    window_.reset();
    if (ttfUp_) TTF_Quit();
    if (sdlUp_) SDL_Quit();
}

void PageLoop::fitCanvas() {
    // The canvas takes the page's size; SDL makes its pixels that size times
    // the device's pixel ratio (high-density screens draw sharp).
    double w = 0, h = 0;
    emscripten_get_element_css_size("#stage", &w, &h);
    const int cw = std::max(1, static_cast<int>(std::lround(w))), ch = std::max(1, static_cast<int>(std::lround(h)));
    const double dpr = emscripten_get_device_pixel_ratio();
    if (cw == cssW_ && ch == cssH_ && dpr == dpr_) return;
    cssW_ = cw;
    cssH_ = ch;
    dpr_ = dpr;
    if (window_) SDL_SetWindowSize(window_.get(), cssW_, cssH_);
    // SDL leaves the CSS size alone once it takes the canvas as sized by the
    // page; without this the new pixels would be stretched into the old box.
    emscripten_set_element_css_size("#canvas", cssW_, cssH_);
}

void PageLoop::measure() {
    SDL_GetWindowSize(window_.get(), &size_.windowW, &size_.windowH);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) == 0 && w > 0 && h > 0) {
        size_.outputW = w;
        size_.outputH = h;
        session_->setViewport(w, h);
    }
}

void PageLoop::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) measure();
        if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
            painter_->forgetTexts();
            screen_->forget();
        }
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED))
            screen_->forget();
        // A page is not quit from inside: a request to quit is left unanswered,
        // and fullscreen is the browser's (the installed game starts in it).
        events_->handle(e, size_);
    }
}

void PageLoop::feelTheDevice() {
    feltAt_ = game_->frameCount();
    Feel& f = game_->feel();
    f.canVibrate = bombcube_page_can_vibrate() != 0;
    f.asksReducedMotion = bombcube_page_reduced_motion() != 0;
}

void PageLoop::draw() {
    // An unchanged picture costs the page no WebGL work at all: the canvas keeps showing it.
    const std::uint32_t over = (session_->covered() ? 1u : 0u) | (ads_.showing() ? 2u : 0u);
    const bool changed = screen_->frame(*game_, over, [&] {
        if (ads_.showing())
            painter_->drawAdvert(ads_, game_->input().viewport);
        else if (session_->covered())
            painter_->drawCovered(*game_);
        else
            painter_->drawScene(*game_);
    });
    if (changed) {
        SDL_RenderPresent(renderer_.get());
        if (!drawnOnce_) {
            drawnOnce_ = true;
            bombcube_page_first_frame();
        }
    }
    unchanged_ = changed ? 0 : unchanged_ + 1;
    if (changed) wake();
}

void PageLoop::rest() {
    // Only play that stands still rests: an advert's panel turns, and away
    // or under the cover no frame runs.
    if (resting_ || unchanged_ < kRestAfter || !session_->running() || ads_.showing()) return;
    resting_ = catchUp_ = true;
    emscripten_pause_main_loop();
    bombcube_page_rest(1);
    restLater();
}

void PageLoop::restLater() {
    if (tickPending_) return;
    tickPending_ = true;
    emscripten_async_call(&PageLoop::onRestTick, this, kRestTickMs);
}

void PageLoop::restTick() {
    tickPending_ = false;
    if (!resting_) return;
    animationFrame();
    if (resting_) restLater();
}

std::uint64_t PageLoop::take(std::int64_t ns) {
    // One at a time, so the pacer's own catch-up of three does not drop them.
    std::uint64_t run = 0;
    while (catchUp_ && run < kRestCatchUp && pacer_.nextDueNs() <= ns) run += pacer_.take(pacer_.nextDueNs());
    catchUp_ = resting_;
    return run + pacer_.take(ns);
}

void PageLoop::wake() {
    if (!resting_) return;
    resting_ = false;
    unchanged_ = 0;
    emscripten_resume_main_loop();
    bombcube_page_rest(0);
}

void PageLoop::animationFrame() {
    if (!ok_) return;
    ++wakeups_;
    // At rest the canvas keeps its size: a resize wakes the loop first.
    if (!resting_) fitCanvas();
    if (away_) {
        // Another tab plays: what is pressed on this page meanwhile is no play.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        return;
    }
    if (!session_->running()) {
        // Away, or back under the cover: no frame runs and no game time
        // passes; the cover shows over the last frame until its tap.
        if (wasRunning_ && sound_) sound_->hold(true);
        wasRunning_ = false;
        measure();
        pump();
        if (session_->covered()) draw();
        return;
    }
    if (!wasRunning_) {
        // The time away is not owed: the clock starts again from here.
        wasRunning_ = true;
        pacer_ = {};
        startMs_ = emscripten_get_now();
        if (sound_) sound_->hold(false);
    }
    const double nowMs = emscripten_get_now();
    const std::uint64_t run = take(static_cast<std::int64_t>((nowMs - startMs_) * 1e6));
    for (std::uint64_t i = 0; i < run && session_->running(); ++i) {
        measure();
        pump();
        if (!session_->running()) break;
        pauseIfUpright();
        if (ads_.showing())
            ads_.tick();
        else
            session_->frame();
        if (sound_ && sound_->on() != session_->soundOn()) sound_->setOn(session_->soundOn());
        if (sound_) sound_->play(game_->cues());
    }
    // A mouse plugged in, or the system's motion setting changed: read again now and then.
    if (game_->frameCount() >= feltAt_ + 60) feelTheDevice();
    // The browser is asked to keep the profile once it holds something bought.
    if (game_->sceneName() != sceneSeen_) {
        sceneSeen_ = game_->sceneName();
        purchases_ = 0;
    }
    if (const std::int64_t bought = game_->cues().count("purchase"); bought != purchases_) {
        purchases_ = bought;
        if (bought > 0) bombcube_page_purchased();
    }
    if (prefs_->transactions() != committed_) {
        committed_ = prefs_->transactions();
        sync_.changed();
    }
    syncIfDue(false);
    if (run == 0 || !session_->running()) return;
    draw();
    busyMs_ += emscripten_get_now() - nowMs;
    busyFrames_ += run;
    rest();
    // The music is made a loop at a time, each in a task of its own.
    if (sound_ && musicMade_ >= sdl::musicLoops().size())
        sound_->setMusic(session_->music());
    else if (sound_ && !soundPending_) {
        soundPending_ = true;
        emscripten_async_call(&PageLoop::onSoundStep, this, 0);
    }
}

void PageLoop::buildSound() {
    if (!ok_ || sound_) return;
    sound_.emplace();
    sound_->setOn(session_->soundOn());
    if (away_ || !session_->running()) sound_->hold(true);
}

void PageLoop::soundStep() {
    soundPending_ = false;
    sound_->setMusic(session_->music());
    ++musicMade_;
}

void PageLoop::syncIfDue(bool urgent) {
    if (!prefs_->kept() || away_ || !prefs_->owed()) return;
    const double nowMs = emscripten_get_now();
    if (!sync_.due(nowMs, urgent)) return;
    sync_.started(nowMs);
    const std::string records = recordsText(prefs_->take());
    bombcube_page_commit(this, records.c_str());
}

void PageLoop::committed(int status) {
    const bool ok = status == 0;
    prefs_->landed(ok);
    sync_.finished(ok);
    if (status == 2) return;  // the page lets go of the profile: another tab plays it
    if (ok && failing_) bombcube_page_notice("The profile is saved again.");
    if (!ok && !failing_) bombcube_page_notice("The profile could not be saved: the game keeps trying.");
    failing_ = !ok;
    // A change made while the write was in flight is written next, at once
    // when the page has gone to the background meanwhile.
    if (prefs_->owed()) sync_.changed();
    syncIfDue(session_->inBackground());
}

void PageLoop::storeLost() {
    prefs_->oweAll();
    if (prefs_->owed()) sync_.changed();
    syncIfDue(session_->inBackground());
}

void PageLoop::letGo(bool commitFirst) {
    if (!ok_ || away_) return;
    session_->background();
    if (sound_) sound_->hold(true);
    if (commitFirst) {
        prefs_->commit();
        flush();
    }
    away_ = true;
}

void PageLoop::correctStored() {
    // printf, not a stream: iostreams would bring the whole of C++'s locales into the download.
    if (correctLoaded_)
        for (const std::string& line : correctLoaded_(*prefs_)) std::fprintf(stderr, "%s\n", line.c_str());
}

void PageLoop::takeBack(std::map<std::string, std::int32_t> records) {
    if (!ok_) return;
    prefs_->reload(std::move(records));
    correctStored();
    committed_ = prefs_->transactions();
    sync_ = {};
    failing_ = false;
    away_ = false;
    // Copies of the profile read before the other tab played are let go.
    if (changedElsewhere_) changedElsewhere_(*game_);
    // Back under the cover: the first tap shows the paused game.
    session_->foreground();
    wake();
}

void PageLoop::hidden() {
    if (!ok_ || away_) return;
    // Hidden, the page gets no animation frames at all; they come back with it.
    wake();
    session_->background();
    if (sound_) sound_->hold(true);
    flush();
}

void PageLoop::shown() {
    if (ok_ && !away_) session_->foreground();
}

void PageLoop::closing() {
    if (!ok_ || away_) return;
    prefs_->commit();
    flush();
}

void PageLoop::flush() {
    if (prefs_->transactions() != committed_) {
        committed_ = prefs_->transactions();
        sync_.changed();
    }
    // Hidden or closing: at once, or as soon as the one in flight has landed.
    syncIfDue(true);
}

void PageLoop::upright(bool on) {
    if (!ok_) return;
    upright_ = on;
    pauseIfUpright();
}

void PageLoop::pauseIfUpright() {
    // Only when there is play to pause: the session's focus loss taps the pause button.
    if (upright_ && session_->running() && controls_.pauseButton && controls_.pauseButton(*game_))
        session_->focusLost();
}

void PageLoop::back() {
    wake();
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.windowID = window_ ? SDL_GetWindowID(window_.get()) : 0;
        SDL_PushEvent(&e);
    }
}

std::optional<Vec2> PageLoop::where(const std::string& name) const {
    const Object* o = game_->findByName(name);
    if (!o || o->destroyed() || !o->shown()) return std::nullopt;
    const Vec3 p = o->position();
    const Vec2 px = o->space() == Space::World ? game_->worldToScreen(p) : game_->viewToScreen({p.x, p.y});
    return sdl::pixelToPoint(px, size_.windowW, size_.windowH, size_.outputW, size_.outputH);
}

}  // namespace host::webloop

namespace host::webloop {

const std::string& PageLoop::whereText(const std::string& name) {
    whereText_.clear();
    if (const auto p = where(name)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %.2f", static_cast<double>(p->x), static_cast<double>(p->y));
        whereText_ = buf;
    }
    return whereText_;
}

}  // namespace host::webloop

namespace host::webloop {

const std::string& PageLoop::buttonsText() {
    buttonsText_.clear();
    for (const Object* o : game_->objects()) {
        if (o->space() != Space::Screen || !o->pointerArea() || o->destroyed() || !o->shown()) continue;
        // The area a touch takes the button in: its own, or the smallest touch target around its centre.
        const Vec3 c = o->position();
        const Vec3 s = o->worldScale();
        const Vec2 a = *o->pointerArea();
        const float w = std::max(std::abs(a.x * s.x), Game::kMinTouch), h = std::max(std::abs(a.y * s.y), Game::kMinTouch);
        const Vec2 p0 = sdl::pixelToPoint(game_->viewToScreen({c.x - w / 2, c.y + h / 2}), size_.windowW, size_.windowH,
                                          size_.outputW, size_.outputH);
        const Vec2 p1 = sdl::pixelToPoint(game_->viewToScreen({c.x + w / 2, c.y - h / 2}), size_.windowW, size_.windowH,
                                          size_.outputW, size_.outputH);
        char buf[96];
        std::snprintf(buf, sizeof buf, " %.2f %.2f %.2f %.2f\n", static_cast<double>(std::min(p0.x, p1.x)),
                      static_cast<double>(std::min(p0.y, p1.y)), static_cast<double>(std::abs(p1.x - p0.x)),
                      static_cast<double>(std::abs(p1.y - p0.y)));
        buttonsText_ += o->name() + buf;
    }
    return buttonsText_;
}

}  // namespace host::webloop
