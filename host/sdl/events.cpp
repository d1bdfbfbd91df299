/*
 * Sorts SDL events by type into calls on the session, the advert panel and the controllers; a
 * close request only sets a flag for the caller to poll. Mouse and finger positions are turned
 * into output pixels and meet in down, up and move, where owner_ and device_ decide who hears of
 * them. The panel works in view units, so pointer positions pass through the game's screenToView
 * on their way to it.
 */
#include "host/sdl/events.h"

#include <utility>

#include "host/game.h"
#include "host/session.h"
#include "host/sdl/controllers.h"
#include "host/sdl/house_ads.h"
#include "host/sdl/window.h"

namespace host::sdl {

// Presses and releases both use these names, so the session sees matching pairs; null makes handle
// ignore the key. The keypad's Enter shares its name with the main one.
const char* EventRouter::playKeyName(SDL_Keycode k) {
    switch (k) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_a: return "A";
    case SDLK_d: return "D";
    case SDLK_w: return "W";
    case SDLK_s: return "S";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    default: return nullptr;
    }
}

bool EventRouter::advertTap() {
    if (!ads_.showing()) return false;
    // Its one button (Skip, then Close) if it offers one yet; the key is spent either way.
    if (const auto b = ads_.button()) {
        // The panel acts on a release over the button the press went down on, so both go to the
        // same point.
        ads_.press(b->centre);
        ads_.release(b->centre);
    }
    return true;
}

void EventRouter::handle(const SDL_Event& e, const WindowSize& size) {
    auto toPixel = [&](Sint32 x, Sint32 y) {
        return pointToPixel({static_cast<float>(x), static_cast<float>(y)}, size.windowW, size.windowH, size.outputW,
                            size.outputH);
    };
    switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: session_.background(); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: session_.foreground(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focusPauses_) session_.focusLost();
            break;
        default: break;
        }
        break;
    // A phone says so before and after; the session acts on the first.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: session_.background(); break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: session_.foreground(); break;
    case SDL_KEYDOWN: {
        // SDL repeats key-down events while a key is held; only the first counts, so holding M
        // sends one Mute.
        if (e.key.repeat) break;
        const SDL_Keycode k = e.key.keysym.sym;
        // These tests come before the play keys, so Alt+Enter asks for fullscreen and is a tap
        // neither for the game nor for the advert.
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) session_.key(HardKey::Back);
        else if (k == SDLK_m) session_.key(HardKey::Mute);
        else if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            session_.key(HardKey::Fullscreen);
        else if (const char* name = playKeyName(k)) {
            const std::string n = name;
            if ((n == "Space" || n == "Enter") && advertTap()) break;
            session_.keyDown(n);
        }
        break;
    }
    case SDL_KEYUP:
        // Releases are passed on even while an advert shows, so the session still hears when a key
        // held since before the panel opened is let go.
        if (const char* name = playKeyName(e.key.keysym.sym)) session_.keyUp(name);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A && advertTap()) break;
        if (controllers_) controllers_->handle(e, session_);
        break;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controllers_) controllers_->handle(e, session_);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches come as finger events; SDL's mouse copies of them are not a second pointer.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            down(toPixel(e.button.x, e.button.y), Device::Mouse);
        else
            up(toPixel(e.button.x, e.button.y), Device::Mouse);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) move(toPixel(e.motion.x, e.motion.y), Device::Mouse);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the window.
        const Vec2 px{e.tfinger.x * static_cast<float>(size.outputW), e.tfinger.y * static_cast<float>(size.outputH)};
        if (e.type == SDL_FINGERDOWN) {
            // A second finger is turned away here, and its moves and release fail the id test
            // below. It does not take over when the first lifts; that needs a new touch.
            if (touching_) break;
            touching_ = true;
            finger_ = e.tfinger.fingerId;
            down(px, Device::Finger);
        } else if (touching_ && finger_ == e.tfinger.fingerId) {
            if (e.type == SDL_FINGERUP) {
                touching_ = false;
                up(px, Device::Finger);
            } else {
                move(px, Device::Finger);
            }
        }
        break;
    }
    default: break;
    }
}

void EventRouter::down(Vec2 px, Device d) {
    if (owner_ != Owner::None) return;  // already down, by the mouse or a finger
    device_ = d;
    if (ads_.showing()) {
        owner_ = Owner::Advert;
        ads_.press(session_.game().screenToView(px));
    } else {
        owner_ = Owner::Game;
        session_.pointerDown(px);
    }
}

void EventRouter::up(Vec2 px, Device d) {
    // The device must match: a finger lifted while the mouse holds the pointer does not end the
    // mouse's press.
    if (owner_ == Owner::None || d != device_) return;
    // The owner is cleared before the call, so the pointer is already free if the call leads back
    // here.
    switch (std::exchange(owner_, Owner::None)) {
    case Owner::Game: session_.pointerUp(px); break;
    case Owner::Advert: ads_.release(session_.game().screenToView(px)); break;
    case Owner::None: break;
    }
}

void EventRouter::move(Vec2 px, Device d) {
    // While held, only what holds it moves the pointer.
    if (owner_ == Owner::Game && d == device_) session_.pointerMove(px);
    // Hovering moves the game's pointer only while no panel shows; during a press the panel owns,
    // moves go nowhere.
    if (owner_ == Owner::None && !ads_.showing()) session_.pointerMove(px);
}

}  // namespace host::sdl
