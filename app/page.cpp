// bombcube in a browser page: the page opens the profile in IndexedDB (or
// finds the profile held by another tab and waits), then starts the game on
// the records it read. The page's test hook, its lifecycle and the store's
// transactions reach the loop through the functions below, given the loop's
// address that start() hands the page.
#include <emscripten.h>

#include <memory>
#include <string>

#include "host/webloop/page_loop.h"
#include "host/webloop/web_prefs.h"
#include "scenes/Game.h"

using host::webloop::PageLoop;

extern "C" {
void bombcube_page_mount();
}

extern "C" {

// The profile was read (kept: whether the browser keeps it at all); `records` as web_prefs.h writes them.
EMSCRIPTEN_KEEPALIVE void bombcube_start(const char* records, int kept) {
    auto loop = std::make_unique<PageLoop>(game::makeGame(), host::webloop::parseRecords(records), kept != 0);
    // The loop lives as long as the page; a page is closed, never torn down.
    loop.release()->start();
}

EMSCRIPTEN_KEEPALIVE void bombcube_hidden(PageLoop* loop) { loop->hidden(); }
EMSCRIPTEN_KEEPALIVE void bombcube_shown(PageLoop* loop) { loop->shown(); }
EMSCRIPTEN_KEEPALIVE void bombcube_closing(PageLoop* loop) { loop->closing(); }
EMSCRIPTEN_KEEPALIVE void bombcube_back(PageLoop* loop) { loop->back(); }
EMSCRIPTEN_KEEPALIVE void bombcube_upright(PageLoop* loop, int on) { loop->upright(on != 0); }
EMSCRIPTEN_KEEPALIVE int bombcube_is_upright(PageLoop* loop) { return loop->isUpright() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void bombcube_wake(PageLoop* loop) { loop->wake(); }
EMSCRIPTEN_KEEPALIVE void bombcube_sound(PageLoop* loop) { loop->buildSound(); }
EMSCRIPTEN_KEEPALIVE int bombcube_resting(PageLoop* loop) { return loop->resting() ? 1 : 0; }
// A transaction ended: 0 written, 1 failed, 2 refused (the profile is another tab's).
EMSCRIPTEN_KEEPALIVE void bombcube_committed(PageLoop* loop, int status) { loop->committed(status); }
EMSCRIPTEN_KEEPALIVE void bombcube_store_lost(PageLoop* loop) { loop->storeLost(); }
// Another tab plays now: stop, after committing what is owed when the profile is still this tab's.
EMSCRIPTEN_KEEPALIVE void bombcube_let_go(PageLoop* loop, int commitFirst) { loop->letGo(commitFirst != 0); }
// This tab has the profile back: play on the records the store holds now.
EMSCRIPTEN_KEEPALIVE void bombcube_take_back(PageLoop* loop, const char* records) {
    loop->takeBack(host::webloop::parseRecords(records));
}
EMSCRIPTEN_KEEPALIVE int bombcube_store_busy(PageLoop* loop) { return loop->storeBusy() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* bombcube_scene(PageLoop* loop) { return loop->scene().c_str(); }
EMSCRIPTEN_KEEPALIVE int bombcube_pref(PageLoop* loop, const char* key) { return loop->pref(key); }
EMSCRIPTEN_KEEPALIVE double bombcube_frame(PageLoop* loop) { return static_cast<double>(loop->frames()); }
EMSCRIPTEN_KEEPALIVE const char* bombcube_music(PageLoop* loop) { return loop->music().c_str(); }
EMSCRIPTEN_KEEPALIVE double bombcube_pulses(PageLoop* loop) { return static_cast<double>(loop->pulses()); }
// The loop's counts: 0 frame CPU in ms, 1 the frames it ran, 2 wake-ups, 3 frames dropped; 0 for any other.
EMSCRIPTEN_KEEPALIVE double bombcube_busy(PageLoop* loop, int what) {
    if (what == 0) return loop->busyMs();
    const std::uint64_t counts[] = {0, loop->busyFrames(), loop->wakeups(), loop->dropped()};
    return what > 0 && what < 4 ? static_cast<double>(counts[what]) : 0;
}
// "X Y" in CSS pixels, or "" when no such object shows.
EMSCRIPTEN_KEEPALIVE const char* bombcube_where(PageLoop* loop, const char* name) {
    return loop->whereText(name).c_str();
}
// The shown buttons, one a line: "NAME LEFT TOP WIDTH HEIGHT" in CSS pixels.
EMSCRIPTEN_KEEPALIVE const char* bombcube_buttons(PageLoop* loop) { return loop->buttonsText().c_str(); }

}  // extern "C"

int main() {
    bombcube_page_mount();  // calls bombcube_start once the profile is read
    return 0;
}
