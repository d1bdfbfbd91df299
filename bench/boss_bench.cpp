// A boss-scene frame at its busiest, headless, against a bare Box2D world
// with the same bodies, moved the same way, stepped as often, and the same
// pairwise overlap test of its kinematic pairs after each step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bench/fresh_game.h"
#include "boss/Boss.h"
#include "boss/Bullet.h"
#include "boss/TapCubik.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Scenes.h"

namespace {

using game::Boss;
using game::TapCubik;

constexpr int kFlying = 20;
constexpr int kParked = 100;

// The fight held in stage 3 (the boss charging, its spikes out) and never
// lost, so every frame does the whole fight's work.
void holdBusy() {
    TapCubik::bossSTAGE = 3;
    TapCubik::bossLOSE = false;
    TapCubik::loseB = false;
    Boss::isGameBoss = true;
}

// The boss scene with ten beams down, 100 bullets resting on their spot and
// 20 that never stop homing on the cube.
struct BusyBoss : bench::FreshGame {
    BusyBoss() {
        fields.restore();
        prefs.set("HighScore", 0);
        game.log().echo(false);
        game.loadScene("Boss");
        game.frame();
        holdBusy();
        const host::TemplateId bullet = game.findTemplate("Bullet");
        for (int i = 0; i < kParked; ++i) game.instantiate(bullet, {static_cast<float>(i % 10) - 5, 1, 5});
        for (int i = 0; i < 600; ++i) {  // homing, then on the spot
            holdBusy();
            game.frame();
        }
        for (int i = 0; i < kFlying; ++i) {
            host::Object& b = game.instantiate(bullet, {static_cast<float>(i) - 10, 2, 5});
            b.script<game::Bullet>()->startWaittime = 1e9f;
        }
        for (host::Object* o : game.objects())
            if (o->name().rfind("Lazer", 0) == 0 && o->name().rfind("LazerTriangle", 0) != 0)
                o->setPosition({o->position().x, 0, 9});
        for (int i = 0; i < 180; ++i) {  // the spikes stand out
            holdBusy();
            game.frame();
        }
    }
};

// A copy of the game's world, body for body; kinematic bodies are moved to
// where the game put them and tested pairwise for overlap as the host does.
class BareWorld {
public:
    BareWorld(b2World& from, const std::set<std::uintptr_t>& leaveOut) : world_(b2Vec2(0, host::kGravity)) {
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.enabled = b->IsEnabled();
            def.allowSleep = b->IsSleepingAllowed();
            def.fixedRotation = b->IsFixedRotation();
            b2Body* copy = world_.CreateBody(&def);
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();  // copied by CreateFixture
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                copy->CreateFixture(&fd);
            }
            const std::uintptr_t id = b->GetUserData().pointer;
            copies_[id] = copy;
            if (def.type == b2_kinematicBody && !leaveOut.count(id)) kinematic_.push_back(copy);
        }
    }

    b2Body* copyOf(std::uintptr_t id) { return copies_.at(id); }
    std::size_t kinematicCount() const { return kinematic_.size(); }

    void step() {
        world_.Step(host::kPhysicsStep, 8, 3);
        std::set<std::pair<b2Body*, b2Body*>> now;
        for (std::size_t i = 0; i < kinematic_.size(); ++i) {
            for (std::size_t j = i + 1; j < kinematic_.size(); ++j) {
                b2Fixture* fa = kinematic_[i]->GetFixtureList();
                b2Fixture* fb = kinematic_[j]->GetFixtureList();
                if (!b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0))) continue;
                if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, kinematic_[i]->GetTransform(),
                                   kinematic_[j]->GetTransform()))
                    continue;
                now.insert({kinematic_[i], kinematic_[j]});
            }
        }
        began_ += static_cast<std::int64_t>(now.size());
        touching_.swap(now);
    }
    std::int64_t began() const { return began_; }

private:
    b2World world_;
    std::map<std::uintptr_t, b2Body*> copies_;
    std::vector<b2Body*> kinematic_;
    std::set<std::pair<b2Body*, b2Body*>> touching_;
    std::int64_t began_ = 0;
};

// Where each kinematic body of the game stood after a frame.
using Poses = std::vector<std::pair<std::uintptr_t, b2Transform>>;
Poses kinematicPoses(b2World& w) {
    Poses out;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_kinematicBody) out.emplace_back(b->GetUserData().pointer, b->GetTransform());
    return out;
}

// Replays the recorded frames in a bare world (moving only what moved) and
// returns the seconds it took.
double replay(BareWorld& bare, const std::vector<Poses>& frames, const Poses& first) {
    using Clock = std::chrono::steady_clock;
    std::map<std::uintptr_t, b2Transform> last(first.begin(), first.end());
    double seconds = 0, owed = 0;
    for (const Poses& f : frames) {
        const auto t0 = Clock::now();
        for (const auto& [id, xf] : f) {
            b2Transform& was = last[id];
            if (was.p.x == xf.p.x && was.p.y == xf.p.y && was.q.s == xf.q.s && was.q.c == xf.q.c) continue;
            was = xf;
            bare.copyOf(id)->SetTransform(xf.p, xf.q.GetAngle());
        }
        owed += host::kFrameSeconds;
        while (owed >= host::kPhysicsStep - host::kTimeEpsilon) {
            owed -= host::kPhysicsStep;
            bare.step();
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return seconds;
}

// Reported: the game's time per frame; the bare world's, testing every
// kinematic pair; the bare world's leaving out the parked bullets as the game
// does; and the game's time over each.
void BM_BossBusiestVsBareBox2d(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 600;
    double gameSeconds = 0, bareSeconds = 0, bareSameSeconds = 0, frames = 0, bodies = 0, tested = 0;
    for (auto _ : state) {
        BusyBoss run;
        host::Physics& physics = run.game.physics();
        b2World& world = physics.world();
        std::set<std::uintptr_t> parked;
        for (host::Object* o : run.game.objects())
            if (o->templateName() == "Bullet" && o->position().x == 0 && o->position().y == -6)
                parked.insert(static_cast<std::uintptr_t>(o->id()));
        BareWorld bare(world, {});
        BareWorld bareSame(world, parked);
        const Poses first = kinematicPoses(world);
        std::vector<Poses> recorded;
        recorded.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            holdBusy();
            const auto t0 = Clock::now();
            run.game.frame();
            gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            recorded.push_back(kinematicPoses(world));
            bodies += static_cast<double>(physics.bodyCount());
            tested += static_cast<double>(physics.overlapTested());
        }
        bareSeconds += replay(bare, recorded, first);
        bareSameSeconds += replay(bareSame, recorded, first);
        frames += kFrames;
        state.counters["parked"] = static_cast<double>(parked.size());
        state.SetIterationTime(gameSeconds);
    }
    state.counters["game_us_per_frame"] = gameSeconds / frames * 1e6;
    state.counters["bare_box2d_us_per_frame"] = bareSeconds / frames * 1e6;
    state.counters["bare_same_pairs_us_per_frame"] = bareSameSeconds / frames * 1e6;
    state.counters["ratio"] = gameSeconds / bareSeconds;
    state.counters["ratio_same_pairs"] = gameSeconds / bareSameSeconds;
    state.counters["bodies"] = bodies / frames;
    state.counters["overlap_tested"] = tested / frames;
}
BENCHMARK(BM_BossBusiestVsBareBox2d)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same busy frame with the parked bullets put back into the overlap
// test: what leaving them out saves.
void BM_BossBusiestWithoutParking(benchmark::State& state) {
    BusyBoss run;
    // A bullet tells the host only when it comes to rest or leaves it, so
    // these stay in the test.
    for (host::Object* o : run.game.objects())
        if (o->templateName() == "Bullet") run.game.physics().setOverlapTest(o->id(), true);
    for (auto _ : state) {
        holdBusy();
        run.game.frame();
    }
    state.counters["overlap_tested"] = static_cast<double>(run.game.physics().overlapTested());
}
BENCHMARK(BM_BossBusiestWithoutParking)->Unit(benchmark::kMicrosecond);

void BM_BossBusiestFrame(benchmark::State& state) {
    BusyBoss run;
    for (auto _ : state) {
        holdBusy();
        run.game.frame();
    }
    state.counters["overlap_tested"] = static_cast<double>(run.game.physics().overlapTested());
}
BENCHMARK(BM_BossBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
