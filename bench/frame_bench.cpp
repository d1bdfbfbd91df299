// Frame costs of the level scene, headless, and the store's traffic while the
// lose menu shows.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "scenes/Scenes.h"

namespace {

// A level run in a fresh game, as the driver makes it.
struct Run {
    explicit Run(int level, int hearts = 3) {
        fields.restore();
        prefs.set("HighScore", 0);
        prefs.set("Attemps", 3);
        prefs.set("xHearts", hearts);
        prefs.set("Level", level);
        game.loadScene("1lvl");
        game.frame();
    }
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::scenes()};
};

// Level 4's second phase drops a bomb every 0.035 s: its busiest. The score is
// held inside the phase and the hearts refilled, so the run is never lost
// (a loss would end the wave and freeze the arena) and the arena stays full,
// its floor and walls moving and reddening as they do from level 4.
void holdLevel4Busy() {
    game::SpawnBombs::score = 1100;
    game::SaveInformation::xHearts = 3;
    game::RedBomb::lose = false;
}

// Whether the floor or a wall is playing its move.
bool arenaMoving(const host::Game& g) {
    for (const char* name : {"pol", "wall1", "wall2"}) {
        host::Object* o = g.findByName(name);
        if (o && o->animator() && o->animator()->getInteger(name) == 0) return true;
    }
    return false;
}

void BM_LevelFrame(benchmark::State& state) {
    Run run(1);
    for (int i = 0; i < 600; ++i) run.game.frame();
    for (auto _ : state) {
        game::RedBomb::lose = false;
        run.game.frame();
    }
}
BENCHMARK(BM_LevelFrame);

// The same bodies in a bare Box2D world: a copy of every body of the game's
// world, made when it appears there and dropped when it goes.
class BareMirror {
public:
    BareMirror() : world_(b2Vec2(0, host::kGravity)) {}

    // What changed in the game's world since the last call, to replay later.
    struct Change {
        std::vector<std::pair<std::uintptr_t, b2Body*>> added;  // bodies of the game's world, copied at once
        std::vector<std::uintptr_t> removed;
    };
    struct Copy {
        b2BodyDef def;
        std::vector<std::unique_ptr<b2Shape>> shapes;
        std::vector<b2FixtureDef> fixtures;
    };
    // A body the game placed (floor, walls, cube, barriers), where it put it.
    struct Placed {
        std::uintptr_t id;
        b2Vec2 position;
        float angle;
        bool enabled;
    };
    struct Frame {
        std::vector<std::pair<std::uintptr_t, std::shared_ptr<Copy>>> added;
        std::vector<std::uintptr_t> removed;
        std::vector<Placed> placed;
    };

    Frame diff(b2World& game) {
        Frame f;
        std::set<std::uintptr_t> present;
        for (b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
            const std::uintptr_t id = b->GetUserData().pointer;
            present.insert(id);
            if (known_.insert(id).second) f.added.emplace_back(id, copyOf(b));
            // The moving arena: the same bodies make the same moves in the bare world.
            if (b->GetType() != b2_dynamicBody) {
                const Placed now{id, b->GetPosition(), b->GetAngle(), b->IsEnabled()};
                auto [it, fresh] = placed_.try_emplace(id, now);
                const Placed& was = it->second;
                if (fresh || was.position.x != now.position.x || was.position.y != now.position.y ||
                    was.angle != now.angle || was.enabled != now.enabled) {
                    f.placed.push_back(now);
                    it->second = now;
                }
            }
        }
        for (auto it = known_.begin(); it != known_.end();) {
            if (!present.count(*it)) {
                f.removed.push_back(*it);
                placed_.erase(*it);
                it = known_.erase(it);
            } else {
                ++it;
            }
        }
        return f;
    }

    void apply(const Frame& f) {
        for (std::uintptr_t id : f.removed) {
            world_.DestroyBody(bodies_.at(id));
            bodies_.erase(id);
        }
        for (const auto& [id, copy] : f.added) {
            b2Body* b = world_.CreateBody(&copy->def);
            for (const b2FixtureDef& fd : copy->fixtures) b->CreateFixture(&fd);
            bodies_[id] = b;
        }
        for (const Placed& p : f.placed) {
            b2Body* b = bodies_.at(p.id);
            if (b->IsEnabled() != p.enabled) b->SetEnabled(p.enabled);
            b->SetTransform(p.position, p.angle);
            b->SetAwake(true);
            // As the game's world does: what sleeps on a moved static body wakes.
            if (b->GetType() == b2_staticBody) wakeAround(b);
        }
    }

    b2World& world() { return world_; }

private:
    void wakeAround(b2Body* body) {
        struct Waker final : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) world_.QueryAABB(&waker, f->GetAABB(0));
    }

    static std::shared_ptr<Copy> copyOf(b2Body* b) {
        auto c = std::make_shared<Copy>();
        c->def.type = b->GetType();
        c->def.position = b->GetPosition();
        c->def.angle = b->GetAngle();
        c->def.linearVelocity = b->GetLinearVelocity();
        c->def.angularVelocity = b->GetAngularVelocity();
        c->def.enabled = b->IsEnabled();
        c->def.allowSleep = b->IsSleepingAllowed();
        c->def.fixedRotation = b->IsFixedRotation();
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            if (f->GetType() == b2Shape::e_circle)
                c->shapes.push_back(std::make_unique<b2CircleShape>(*static_cast<b2CircleShape*>(f->GetShape())));
            else
                c->shapes.push_back(std::make_unique<b2PolygonShape>(*static_cast<b2PolygonShape*>(f->GetShape())));
            fd.shape = c->shapes.back().get();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            c->fixtures.push_back(fd);
        }
        return c;
    }

    b2World world_;
    std::set<std::uintptr_t> known_;
    std::map<std::uintptr_t, Placed> placed_;
    std::map<std::uintptr_t, b2Body*> bodies_;
};

// Level 4 at its busiest against a bare Box2D world stepping the same bodies:
// the game's frames are timed, the bodies they made and removed recorded with
// where the game placed the bodies it moves (floor, walls, cube, barriers), and
// the same bodies then replayed, placed and stepped in the bare world, its steps
// timed too (a still arena would let the bombs on the floor sleep there).
// Reported: the game's time per frame, the bare world's, and their ratio.
void BM_Level4BusiestVsBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kWarmUp = 600;
    // 30 s: six wall steps, so the arena's share of moving frames is typical.
    constexpr int kFrames = 1800;
    double gameSeconds = 0, bareSeconds = 0, frames = 0, bodies = 0, moving = 0;
    for (auto _ : state) {
        Run run(4);
        for (int i = 0; i < kWarmUp; ++i) {
            holdLevel4Busy();
            run.game.frame();
        }
        BareMirror mirror;
        mirror.apply(mirror.diff(run.game.physics().world()));
        std::vector<BareMirror::Frame> recorded;
        recorded.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            holdLevel4Busy();
            const auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            recorded.push_back(mirror.diff(run.game.physics().world()));
            bodies += static_cast<double>(run.game.physics().bodyCount());
            moving += arenaMoving(run.game) ? 1 : 0;
        }
        double owed = 0;
        for (const auto& f : recorded) {
            // Bodies made in a frame are in the world for that frame's steps.
            mirror.apply(f);
            const auto t0 = Clock::now();
            owed += host::kFrameSeconds;
            while (owed >= host::kPhysicsStep - host::kTimeEpsilon) {
                owed -= host::kPhysicsStep;
                mirror.world().Step(host::kPhysicsStep, 8, 3);
            }
            bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        frames += kFrames;
        state.SetIterationTime(gameSeconds);
    }
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["bare_box2d_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = gameSeconds / bareSeconds;
    state.counters["bodies"] = bodies / frames;
    state.counters["arena_moving_share"] = moving / frames;
}
BENCHMARK(BM_Level4BusiestVsBareBox2d)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// While the lose menu shows, only the first lost frame books the run.
void BM_LoseMenuFrame(benchmark::State& state) {
    Run run(1);
    for (int i = 0; i < 120; ++i) run.game.frame();
    game::SpawnBombs::score = 150;
    game::RedBomb::lose = true;
    run.game.frame();
    const auto before = run.prefs.transactions();
    std::int64_t frames = 0;
    for (auto _ : state) {
        run.game.frame();
        ++frames;
    }
    state.counters["transactions_after_first_lost_frame"] =
        static_cast<double>(run.prefs.transactions() - before);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoseMenuFrame);

}  // namespace
