#pragma once
// The window's own advertising service: a built-in "house" advert. Showing it
// opens a full-screen panel with a five-second countdown; a Skip button is
// offered from the second second on (result Skipped) and a Close button once the
// countdown has run out (result Finished). The window draws the panel and runs
// no game frame while it shows; the finish callback is queued and the game runs
// it on its own thread before its next frame.
//
// The panel's state is plain logic, counted in frames of 1/60 s, so that the
// window and the tests step it the same way; it knows nothing of SDL.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/ads.h"
#include "host/math.h"

namespace host::sdl {

class HouseAds final : public Ads {
public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kCountdownSeconds = 5;
    // Skip is offered once the first second has passed.
    static constexpr int kSkipFrom = 1 * kFramesPerSecond;
    // Close replaces Skip when the countdown has run out.
    static constexpr int kCloseFrom = kCountdownSeconds * kFramesPerSecond;

    // The panel's one button, in view units (the 16:9 view, 10 units high, centre 0, y up).
    struct Button {
        std::string label;
        Vec2 centre;
        Vec2 size;
        bool contains(Vec2 view) const;
    };

    bool isSupported() override { return true; }

    // Watchers, for a recording: `opened` when a panel opens gives a stamp that
    // `finished` then gets back with the result.
    std::function<std::uint64_t()> opened;
    std::function<void(std::uint64_t stamp, ShowResult result)> finished;
    // Records the identifier; a repeated call (with any identifier) is accepted.
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) override;
    PlacementContent placementContent(const std::string& placement) override;
    // Opens the panel for a showable content and counts the advert. Content that
    // is not showable is ignored, as by every service; a show while the panel is
    // already open finishes at once with Failed.
    void show(const PlacementContent& content, ShowOptions options) override;

    bool showing() const { return open_.has_value(); }
    bool testMode() const { return testMode_; }
    // The placement of the advert on show, empty when none is.
    std::string placement() const { return open_ ? open_->placement : std::string{}; }

    // One frame of 1/60 s passes on the panel.
    void tick();
    // Frames the panel has shown so far (0 when none is open).
    int elapsedFrames() const { return open_ ? open_->frames : 0; }
    // The countdown's number: 5 in the first second, down to 1 in the last, 0 once over.
    int secondsLeft() const;
    // The button on offer now, if any.
    std::optional<Button> button() const;

    // The pointer on the panel, in view units: a button is activated by a
    // release over the same button the press went down on.
    void press(Vec2 view);
    void release(Vec2 view);

private:
    struct Open {
        std::string placement;
        ShowOptions options;
        int frames = 0;
        std::string pressed;  // label of the button the pointer went down on
        std::uint64_t stamp = 0;
    };
    void finish(ShowResult result);

    std::optional<Open> open_;
    bool testMode_ = false;
};

}  // namespace host::sdl
