#include "host/session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/game.h"
#include "host/prefs.h"
#include "host/render.h"

namespace host {

// The side that limits the view is kept whole and the other follows from the aspect. At 16:9, 1280
// x 1024 is too tall, so the view is 1280 x 720 with y = 304 / 2 = 152. Sizes below 1 count as 1,
// which keeps the division defined.
Viewport letterbox(int width, int height) {
    const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
    const float aspect = Camera::kAspect;
    Viewport v;
    if (w / h > aspect) {
        v.h = h;
        v.w = std::max(1.0f, std::round(h * aspect));
    } else {
        v.w = w;
        v.h = std::max(1.0f, std::round(w / aspect));
    }
    v.x = std::floor((w - v.w) / 2);
    v.y = std::floor((h - v.h) / 2);
    return v;
}

namespace {
struct Named {
    HardKey key;
    const char* name;
};
// Order matters: a key is written under its first name here, so Back is logged as "Escape", while
// "back" is still understood when read.
constexpr Named kKeys[] = {{HardKey::Back, "Escape"}, {HardKey::Back, "back"}, {HardKey::Mute, "M"}, {HardKey::Fullscreen, "F11"}};

Vec2 screenOf(const Game& game, const Object& o) {
    const Vec3 p = o.position();
    return o.space() == Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
}
}  // namespace

namespace {
struct Steering {
    const char* name;
    Vec2 dir;  // zero: a tap key
};
constexpr Steering kPlayKeys[] = {{"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}},    {"Down", {0, -1}},
                                  {"A", {-1, 0}},    {"D", {1, 0}},     {"W", {0, 1}},     {"S", {0, -1}},
                                  {"Space", {0, 0}}, {"Enter", {0, 0}}};
const Steering* playKey(const std::string& name) {
    for (const Steering& k : kPlayKeys)
        if (name == k.name) return &k;
    return nullptr;
}
struct PadNamed {
    PadButton button;
    const char* name;
};
constexpr PadNamed kPad[] = {{PadButton::A, "A"}, {PadButton::B, "B"}, {PadButton::Start, "Start"}, {PadButton::Back, "Back"}};
}  // namespace

bool isPlayKey(const std::string& name) { return playKey(name) != nullptr; }

const char* padName(PadButton b) {
    for (const PadNamed& n : kPad)
        if (n.button == b) return n.name;
    return nullptr;
}

bool padByName(const std::string& name, PadButton& out) {
    for (const PadNamed& n : kPad)
        if (name == n.name) {
            out = n.button;
            return true;
        }
    return false;
}

const char* keyName(HardKey k) {
    for (const Named& n : kKeys)
        if (n.key == k) return n.name;
    return nullptr;
}

bool keyByName(const std::string& name, HardKey& out) {
    for (const Named& n : kKeys)
        if (name == n.name) {
            out = n.key;
            return true;
        }
    return false;
}

Session::Session(Game& game, Controls controls) : game_(game), controls_(std::move(controls)) {}

void Session::note(const std::string& line) {
    if (log_) log_->input(played_, line);
}

std::string Session::px(Vec2 p) {
    // Shortest texts that read back as the same floats: a replay gets the very pixels.
    char buf[96];
    char* end = buf;
    end = std::to_chars(end, buf + sizeof buf, p.x).ptr;
    *end++ = ' ';
    end = std::to_chars(end, buf + sizeof buf, p.y).ptr;
    return std::string(buf, end);
}

void Session::frame() {
    if (!running()) return;
    game_.input().setSteer(steer());
    game_.frame();
    ++played_;
    if (tapping_) {
        tapping_ = false;
        game_.input().release(tapAt_);
    }
}

void Session::tap(Object& o) {
    // A second tap before the release is dropped, so presses and releases stay paired.
    if (tapping_) return;
    // A finger held on the game lets go first, so what it pressed gets its one release.
    if (std::exchange(held_, false)) game_.input().release(last_);
    tapAt_ = screenOf(game_, o);
    tapping_ = true;
    game_.input().press(tapAt_, o.id());
}

void Session::pointerDown(Vec2 p) {
    note("pointer down " + px(p));
    if (background_) return;
    if (covered_) {
        coverPressed_ = true;
        return;
    }
    held_ = true;
    last_ = p;
    game_.input().press(p);
}

void Session::pointerUp(Vec2 p) {
    note("pointer up " + px(p));
    if (background_) return;
    if (covered_) {
        // The tap that lifts the cover reaches nothing else.
        if (std::exchange(coverPressed_, false)) covered_ = false;
        return;
    }
    // A finger that tap() or the pause has already let go is not released twice.
    if (!std::exchange(held_, false)) return;
    last_ = p;
    game_.input().release(p);
}

void Session::pointerMove(Vec2 p) {
    note("pointer move " + px(p));
    if (!running()) return;
    last_ = p;
    game_.input().move(p);
}

void Session::setViewport(int width, int height) {
    if (width == viewW_ && height == viewH_) return;
    viewW_ = width;
    viewH_ = height;
    note("viewport " + std::to_string(width) + " " + std::to_string(height));
    game_.input().viewport = letterbox(width, height);
}

bool Session::soundOn() const {
    const Prefs& p = game_.prefs();
    return !p.has(kSoundKey) || p.get(kSoundKey) != 0;
}

std::string Session::music() const {
    if (!running()) return {};
    // "Sound" silences everything, as it always has; "Music" the music alone.
    if (!soundOn() || !Feel::music(game_.prefs())) return {};
    return controls_.music ? controls_.music(game_) : std::string{};
}

void Session::key(HardKey k) {
    note(std::string("key ") + keyName(k));
    if (background_) return;
    switch (k) {
    case HardKey::Mute: game_.prefs().set(kSoundKey, soundOn() ? 0 : 1); break;
    case HardKey::Fullscreen: ++fullscreen_; break;
    case HardKey::Back: back(); break;
    }
}

void Session::back() {
    // An advert is left with its own buttons.
    if (background_ || covered_ || (advertShowing && advertShowing())) return;
    auto ask = [&](const std::function<Object*(Game&)>& f) { return f ? f(game_) : nullptr; };
    // A panel over everything closes and does nothing else; then pause
    // first, then resume: a level's pause button and its panel never show at once.
    if (Object* c = ask(controls_.panelClose)) tap(*c);
    else if (Object* o = ask(controls_.resumeButton)) tap(*o);
    else if (Object* p = ask(controls_.pauseButton)) tap(*p);
    else if (Object* b = ask(controls_.backButton)) tap(*b);
    else if (controls_.backAction && controls_.backAction(game_)) return;
    else if (controls_.backQuits && controls_.backQuits(game_)) quit_ = true;
}

void Session::act() {
    if (background_) return;
    if (covered_) {
        // As a tap on the cover: it lifts it and reaches nothing else.
        covered_ = false;
        return;
    }
    auto ask = [&](const std::function<Object*(Game&)>& f) { return f ? f(game_) : nullptr; };
    if (Object* o = ask(controls_.firstButton)) {
        tap(*o);
    } else if (Object* a = ask(controls_.arena)) {
        if (tapping_) return;
        // A finger held on the game keeps the pointer; the tap waits for it.
        if (held_) return;
        game_.input().tap(screenOf(game_, *a), a->id());
    }
}

void Session::keyDown(const std::string& name) {
    const Steering* k = playKey(name);
    if (!k) return;
    if (std::find(heldKeys_.begin(), heldKeys_.end(), name) != heldKeys_.end()) return;
    note("key down " + name);
    if (background_) return;
    heldKeys_.push_back(name);
    if (k->dir.x == 0 && k->dir.y == 0) act();
}

void Session::keyUp(const std::string& name) {
    auto it = std::find(heldKeys_.begin(), heldKeys_.end(), name);
    if (it == heldKeys_.end()) return;
    note("key up " + name);
    heldKeys_.erase(it);
}

void Session::pad(PadButton b) {
    note(std::string("pad ") + padName(b));
    if (background_) return;
    switch (b) {
    case PadButton::A: act(); break;
    case PadButton::B:
    case PadButton::Back: back(); break;
    case PadButton::Start: {
        // In a fight it pauses and resumes (and closes what shows over the
        // pause panel) as the back key does; elsewhere it is a tap.
        const bool fight = (controls_.pauseButton && controls_.pauseButton(game_)) ||
                           (controls_.resumeButton && controls_.resumeButton(game_));
        if (fight) back();
        else act();
        break;
    }
    }
}

void Session::stick(Vec2 at) {
    auto axis = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); };
    const Vec2 s{axis(at.x), axis(at.y)};
    if (s.x == stick_.x && s.y == stick_.y) return;
    note("stick " + px(s));
    stick_ = s;
}

Vec2 Session::steer() const {
    // Each way counts once however many of its keys are held; opposite ways cancel.
    bool left = false, right = false, up = false, down = false;
    for (const std::string& name : heldKeys_)
        if (const Steering* k = playKey(name)) {
            left |= k->dir.x < 0;
            right |= k->dir.x > 0;
            up |= k->dir.y > 0;
            down |= k->dir.y < 0;
        }
    const float x = stick_.x + static_cast<float>(right) - static_cast<float>(left);
    const float y = stick_.y + static_cast<float>(up) - static_cast<float>(down);
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

void Session::letGo() {
    heldKeys_.clear();
    stick_ = {};
}

void Session::focusLost() {
    note("unfocus");
    letGo();
    if (!running()) return;
    if (Object* p = controls_.pauseButton ? controls_.pauseButton(game_) : nullptr) tap(*p);
}

void Session::pauseForThePlayer() {
    // A finger still down when the app leaves lets go (tap() sees to it when
    // it taps), and a tap half done ends.
    if (std::exchange(held_, false)) game_.input().release(last_);
    // Ends a pending tap on the spot: one frame sees the press, one the release. These frames
    // bypass frame(), so the played count stays as it was.
    auto settle = [&] {
        if (!tapping_) return;
        game_.frame();
        tapping_ = false;
        game_.input().release(tapAt_);
        game_.frame();
    };
    settle();
    if (Object* p = controls_.pauseButton ? controls_.pauseButton(game_) : nullptr) {
        tap(*p);
        settle();
    }
    coverWanted_ = controls_.resumeButton && controls_.resumeButton(game_);
    if (!coverWanted_) return;
    // Undrawn frames until the level's own freeze holds.
    const double from = game_.gameTime();
    const std::string scene = game_.sceneName();
    // The frame limit ends the wait even if game time hardly advances.
    for (int n = 0; n < 600 && game_.timeScale() != 0 && game_.gameTime() - from < kFreezeWait; ++n) {
        game_.frame();
        if (game_.sceneName() != scene || game_.loadPending()) break;
    }
}

void Session::background() {
    if (background_) return;
    note("background");
    letGo();
    coverWanted_ = false;
    // An advert that shows holds as it is.
    if (!(advertShowing && advertShowing())) pauseForThePlayer();
    // The app may be ended in the background without a word: the frame waits
    // for what it committed to be on the disk.
    game_.prefs().commit();
    game_.prefs().settle();
    background_ = true;
}

void Session::foreground() {
    if (!background_) return;
    note("foreground");
    background_ = false;
    covered_ = coverWanted_;
    coverPressed_ = false;
}

}  // namespace host
