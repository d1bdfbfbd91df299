// bombcube in a browser page: reads the profile folder back from IndexedDB,
// then plays. The page's test hook and its lifecycle reach the loop through
// the functions below, given the loop's address that start() hands the page.
#include <emscripten.h>

#include <memory>
#include <string>

#include "host/webloop/page_loop.h"
#include "scenes/Game.h"

using host::webloop::PageLoop;

extern "C" {
void bombcube_page_mount(const char* folder);
void bombcube_page_started(void* loop);
}

namespace {

constexpr const char* kFolder = "/profile";

}  // namespace

extern "C" {

// The folder has been read back (kept: whether IndexedDB holds it at all).
EMSCRIPTEN_KEEPALIVE void bombcube_start(int kept) {
    auto loop = std::make_unique<PageLoop>(game::makeGame(), kept ? std::string(kFolder) + "/profile.db" : std::string{});
    if (!loop->ok()) return;
    // The loop lives as long as the page; a page is closed, never torn down.
    PageLoop* raw = loop.release();
    bombcube_page_started(raw);
    emscripten_set_main_loop_arg(&PageLoop::onAnimationFrame, raw, 0, 0);
}

EMSCRIPTEN_KEEPALIVE void bombcube_hidden(PageLoop* loop) { loop->hidden(); }
EMSCRIPTEN_KEEPALIVE void bombcube_shown(PageLoop* loop) { loop->shown(); }
EMSCRIPTEN_KEEPALIVE void bombcube_closing(PageLoop* loop) { loop->closing(); }
EMSCRIPTEN_KEEPALIVE void bombcube_synced(PageLoop* loop, int ok) { loop->synced(ok != 0); }
EMSCRIPTEN_KEEPALIVE void bombcube_back(PageLoop* loop) { loop->back(); }
EMSCRIPTEN_KEEPALIVE void bombcube_upright(PageLoop* loop, int on) { loop->upright(on != 0); }
EMSCRIPTEN_KEEPALIVE int bombcube_is_upright(PageLoop* loop) { return loop->isUpright() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void bombcube_wake(PageLoop* loop) { loop->wake(); }
EMSCRIPTEN_KEEPALIVE int bombcube_resting(PageLoop* loop) { return loop->resting() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* bombcube_scene(PageLoop* loop) { return loop->scene().c_str(); }
EMSCRIPTEN_KEEPALIVE int bombcube_pref(PageLoop* loop, const char* key) { return loop->pref(key); }
EMSCRIPTEN_KEEPALIVE double bombcube_frame(PageLoop* loop) { return static_cast<double>(loop->frames()); }
EMSCRIPTEN_KEEPALIVE const char* bombcube_store(PageLoop* loop) { return loop->storeState(); }
EMSCRIPTEN_KEEPALIVE const char* bombcube_music(PageLoop* loop) { return loop->music().c_str(); }
EMSCRIPTEN_KEEPALIVE double bombcube_pulses(PageLoop* loop) { return static_cast<double>(loop->pulses()); }
EMSCRIPTEN_KEEPALIVE double bombcube_busy_ms(PageLoop* loop) { return loop->busyMs(); }
EMSCRIPTEN_KEEPALIVE double bombcube_busy_frames(PageLoop* loop) { return static_cast<double>(loop->busyFrames()); }
// "X Y" in CSS pixels, or "" when no such object shows.
EMSCRIPTEN_KEEPALIVE const char* bombcube_where(PageLoop* loop, const char* name) {
    return loop->whereText(name).c_str();
}

}  // extern "C"

int main() {
    bombcube_page_mount(kFolder);  // calls bombcube_start when the folder is read
    return 0;
}
