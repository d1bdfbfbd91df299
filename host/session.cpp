#include "host/session.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "host/game.h"
#include "host/prefs.h"
#include "host/render.h"

namespace host {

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
constexpr Named kKeys[] = {{HardKey::Back, "Escape"}, {HardKey::Back, "back"}, {HardKey::Mute, "M"}, {HardKey::Fullscreen, "F11"}};

Vec2 screenOf(const Game& game, const Object& o) {
    const Vec3 p = o.position();
    return o.space() == Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
}
}  // namespace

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
    game_.frame();
    ++played_;
    if (tapping_) {
        tapping_ = false;
        game_.input().release(tapAt_);
    }
}

void Session::tap(Object& o) {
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

void Session::key(HardKey k) {
    note(std::string("key ") + keyName(k));
    if (background_) return;
    switch (k) {
    case HardKey::Mute: game_.prefs().set(kSoundKey, soundOn() ? 0 : 1); break;
    case HardKey::Fullscreen: ++fullscreen_; break;
    case HardKey::Back: {
        if (covered_) break;
        auto ask = [&](const std::function<Object*(Game&)>& f) { return f ? f(game_) : nullptr; };
        // A panel over everything closes and does nothing else; then pause
        // first, then resume: a level's pause button and its panel never show at once.
        if (Object* c = ask(controls_.panelClose)) tap(*c);
        else if (Object* o = ask(controls_.resumeButton)) tap(*o);
        else if (Object* p = ask(controls_.pauseButton)) tap(*p);
        else if (Object* b = ask(controls_.backButton)) tap(*b);
        else if (controls_.backQuits && controls_.backQuits(game_)) quit_ = true;
        break;
    }
    }
}

void Session::focusLost() {
    note("unfocus");
    if (!running()) return;
    if (Object* p = controls_.pauseButton ? controls_.pauseButton(game_) : nullptr) tap(*p);
}

void Session::pauseForThePlayer() {
    // A finger still down when the app leaves lets go (tap() sees to it when
    // it taps), and a tap half done ends.
    if (std::exchange(held_, false)) game_.input().release(last_);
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
    for (int n = 0; n < 600 && game_.timeScale() != 0 && game_.gameTime() - from < kFreezeWait; ++n) {
        game_.frame();
        if (game_.sceneName() != scene || game_.loadPending()) break;
    }
}

void Session::background() {
    if (background_) return;
    note("background");
    coverWanted_ = false;
    // An advert that shows holds as it is.
    if (!(advertShowing && advertShowing())) pauseForThePlayer();
    game_.prefs().commit();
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
