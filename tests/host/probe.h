#pragma once
// A probe script that records every hook it receives as "label:hook" in a
// shared log, and a small rig that owns the services and the game, so that
// host tests step the frame by hand.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"

namespace probe {

using Log = std::vector<std::string>;

class Probe : public host::Script {
public:
    std::string label;
    Log* log = nullptr;

    // What the probe does in a hook, after recording it.
    std::function<void(Probe&)> whenCreate, whenStart, whenFrame, whenPhysics, whenPress, whenRelease, whenDrag;
    std::function<void(Probe&, host::Object&)> whenCollide;
    std::function<void(Probe&)> whenPing;

    void onCreate() override { hook("create", whenCreate); }
    void onStart() override { hook("start", whenStart); }
    void onFrame() override { hook("frame", whenFrame); }
    void onPhysics() override { hook("physics", whenPhysics); }
    void onPointerPress() override { hook("press", whenPress); }
    void onPointerRelease() override { hook("release", whenRelease); }
    void onPointerDrag() override { hook("drag", whenDrag); }
    void onCollisionBegin(host::Object& other) override {
        note("collide " + other.name());
        if (whenCollide) whenCollide(*this, other);
    }

    // Operations for delayed calls; each records its own name.
    void Ping() { hook("Ping", whenPing); }
    void Pong() { note("Pong"); }

    // Public doors to the protected scheduling of the base.
    void callAfter(float seconds, void (Probe::*op)()) { after(seconds, op); }
    void run(host::Sequence s) { start(std::move(s)); }

    // A sequence that records "step0", waits waits[0], records "step1", … .
    host::Sequence Steps(std::vector<float> waits) {
        for (std::size_t i = 0;; ++i) {
            note("step" + std::to_string(i));
            if (i == waits.size()) co_return;
            co_await host::wait(waits[i]);
        }
    }
    // A sequence that records "tick" and waits `seconds`, for ever.
    host::Sequence Forever(float seconds) {
        for (;;) {
            note("tick");
            co_await host::wait(seconds);
        }
    }

    void note(const std::string& what) {
        if (log) log->push_back(label + ":" + what);
    }

private:
    void hook(const char* name, const std::function<void(Probe&)>& action) {
        note(name);
        if (action) action(*this);
    }
};

// Makes an object named `label` carrying a probe that writes to `log`.
inline Probe& probeOn(host::Game& g, Log& log, const std::string& label, host::ObjectDef def = {}) {
    def.name = label;
    host::Object& o = g.create(std::move(def));
    Probe& p = o.add<Probe>();
    p.label = label;
    p.log = &log;
    return p;
}

inline host::SceneDef scene(std::string name, std::function<void(host::Game&)> build) {
    return {std::move(name), std::move(build)};
}

// The services and the game, built on scenes given by the test; the probes
// of those scenes write to `log`.
struct Rig {
    Rig(Log& log, std::vector<host::SceneDef> scenes) : log(log), game({prefs, ads, web}, std::move(scenes)) {}

    // Runs n frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.frame();
    }
    // Runs frames until `done` holds (checked after each frame); returns how
    // many ran, or -1 when it did not hold within `limit` frames.
    int framesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            game.frame();
            if (done()) return i;
        }
        return -1;
    }
    // The log entries recorded since `mark` (an index into the log).
    Log since(std::size_t mark) const { return Log(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end()); }
    long count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    Probe& probe(const std::string& name) { return *game.findByName(name)->script<Probe>(); }
    host::Ref ref(const std::string& name) const { return game.findByName(name)->ref(); }

    Log& log;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game;
};

}  // namespace probe
