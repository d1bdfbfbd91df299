#pragma once
// host/: the small engine the game runs on (scenes, frame, physics, pointer, store, ads); it knows nothing of the game.
// The rewarded-video advertising service. The game calls is-supported and
// initialise when an ads user is created, and is-ready, placement content and
// show in that order before every advert. The finish callback is run by the
// game on its own thread, before the next frame.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host {

enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> finish;  // called once with the result
};

// What a placement holds; only a showable advert can be shown.
struct PlacementContent {
    std::string placement;
    bool showable = false;
};

class Ads {
public:
    virtual ~Ads() = default;
    virtual bool isSupported() = 0;
    // May be called several times with the same identifier.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // False when unsupported, not initialised or no advert is ready.
    virtual bool isReady(const std::string& placement) = 0;
    virtual PlacementContent placementContent(const std::string& placement) = 0;
    virtual void show(const PlacementContent& content, ShowOptions options) = 0;

    // Results that have arrived and wait for the game thread.
    std::vector<std::function<void()>> takeFinished() {
        std::vector<std::function<void()>> out;
        out.swap(finished_);
        return out;
    }
    std::int64_t shown(const std::string& placement) const {
        auto it = shown_.find(placement);
        return it == shown_.end() ? 0 : it->second;
    }
    bool initialized() const { return !gameId_.empty(); }
    const std::string& gameId() const { return gameId_; }

protected:
    void finishLater(ShowOptions options, ShowResult r) {
        if (options.finish) finished_.push_back([f = std::move(options.finish), r] { f(r); });
    }
    void countShown(const std::string& placement) { ++shown_[placement]; }
    void setGameId(std::string id) { gameId_ = std::move(id); }

private:
    std::vector<std::function<void()>> finished_;
    std::map<std::string, std::int64_t> shown_;
    std::string gameId_;
};

// The driver's service: answers as the script says; each shown advert finishes
// at once with the scripted result, delivered before the next frame.
class ScriptedAds final : public Ads {
public:
    void setSupported(bool s) { supported_ = s; }
    void setReady(const std::string& placement, bool r) { ready_[placement] = r; }
    void setResult(ShowResult r) { result_ = r; }

    bool isSupported() override { return supported_; }
    void initialize(const std::string& gameId, bool) override {
        if (supported_) setGameId(gameId);
    }
    bool isReady(const std::string& placement) override {
        if (!supported_ || !initialized()) return false;
        auto it = ready_.find(placement);
        return it != ready_.end() && it->second;
    }
    PlacementContent placementContent(const std::string& placement) override {
        return {placement, isReady(placement)};
    }
    void show(const PlacementContent& content, ShowOptions options) override {
        if (!content.showable) return;
        countShown(content.placement);
        finishLater(std::move(options), result_);
    }

private:
    bool supported_ = true;
    std::map<std::string, bool> ready_;
    ShowResult result_ = ShowResult::Finished;
};

}  // namespace host
