#pragma once
// When the page's profile folder is written back to IndexedDB. Plain logic,
// so the native tests can pin it.

namespace host::webloop {

// When the profile folder is next written back to IndexedDB: at most every
// half second after a commit that changed something, and at once when the page
// is hidden or closed. One write is in flight at a time; what a commit changes
// while it is makes another write afterwards.
class SyncPlan {
public:
    static constexpr double kSpacingMs = 500;

    // A commit changed the profile.
    void changed() { owed_ = true; }
    // Whether to start a write now; `urgent` for a hidden or closed page.
    bool due(double nowMs, bool urgent) const {
        return owed_ && !inFlight_ && (urgent || nowMs - lastStartMs_ >= kSpacingMs);
    }
    void started(double nowMs) {
        owed_ = false;
        inFlight_ = true;
        lastStartMs_ = nowMs;
    }
    // A failed write is owed again: it is retried at the next chance.
    void finished(bool ok) {
        inFlight_ = false;
        if (!ok) owed_ = true;
    }
    bool owed() const { return owed_; }
    bool inFlight() const { return inFlight_; }

private:
    bool owed_ = false, inFlight_ = false;
    double lastStartMs_ = -kSpacingMs;
};

}  // namespace host::webloop
