/*
 * Runs the advert panel as a small state held in open_: show() fills it, tick() counts its frames,
 * press() and release() work its button, and finish() empties it and queues the result. The
 * countdown and the button follow from the frame count alone.
 */
#include "host/sdl/house_ads.h"

#include <cmath>
#include <utility>

namespace host::sdl {

bool HouseAds::Button::contains(Vec2 view) const {
    return std::abs(view.x - centre.x) <= size.x / 2 && std::abs(view.y - centre.y) <= size.y / 2;
}

void HouseAds::initialize(const std::string& gameId, bool testMode) {
    // The latest identifier wins, as with the driver's service: the level and
    // boss scenes each initialise with their own.
    setGameId(gameId);
    testMode_ = testMode;
}

bool HouseAds::isReady(const std::string&) { return initialized(); }

PlacementContent HouseAds::placementContent(const std::string& placement) { return {placement, isReady(placement)}; }

void HouseAds::show(const PlacementContent& content, ShowOptions options) {
    if (!content.showable) return;
    if (open_) {
        // The second advert fails without being counted, and the panel on show keeps its own
        // options.
        finishLater(std::move(options), ShowResult::Failed);
        return;
    }
    countShown(content.placement);
    open_ = Open{content.placement, std::move(options), 0, {}, opened ? opened() : 0};
}

void HouseAds::tick() {
    if (open_ && open_->frames < kCloseFrom) ++open_->frames;
}

int HouseAds::secondsLeft() const {
    if (!open_ || open_->frames >= kCloseFrom) return 0;
    // Whole seconds: frames 0 to 59 give 5, frame 60 gives 4, frames 240 to 299 give 1.
    return kCountdownSeconds - open_->frames / kFramesPerSecond;
}

std::optional<HouseAds::Button> HouseAds::button() const {
    if (!open_ || open_->frames < kSkipFrom) return std::nullopt;
    // Bottom right, where a player looks for a way out.
    // As tall as the smallest touch target.
    Button b{open_->frames >= kCloseFrom ? "Close" : "Skip", {6.2f, -3.7f}, {3.0f, 1.3f}};
    return b;
}

void HouseAds::press(Vec2 view) {
    if (!open_) return;
    const auto b = button();
    open_->pressed = b && b->contains(view) ? b->label : std::string{};
}

void HouseAds::release(Vec2 view) {
    if (!open_) return;
    const std::string pressed = std::exchange(open_->pressed, {});
    const auto b = button();
    // Labels are compared because the button can change under the pointer: pressed as Skip at
    // frame 299 and released as Close at 300, it does nothing.
    if (!b || pressed != b->label || !b->contains(view)) return;
    finish(b->label == "Close" ? ShowResult::Finished : ShowResult::Skipped);
}

void HouseAds::finish(ShowResult result) {
    // Options and stamp are taken out first, since the reset destroys them; the watcher then
    // already finds the panel closed.
    ShowOptions options = std::move(open_->options);
    const std::uint64_t stamp = open_->stamp;
    open_.reset();
    if (finished) finished(stamp, result);
    finishLater(std::move(options), result);
}

}  // namespace host::sdl
