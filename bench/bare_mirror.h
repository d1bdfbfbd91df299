#pragma once
// bench/: the benchmarks (Google Benchmark and timed runs of the driver).
// A bare Box2D world that mirrors the bodies of the game's world, for
// benchmarks that compare a game frame with stepping the same bodies alone.
#include <box2d/box2d.h>

#include <algorithm>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/physics.h"
#include "host/schedule.h"

namespace bench {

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
        // Dynamic bodies switched on or off (a hidden bomb takes no part).
        std::vector<std::pair<std::uintptr_t, bool>> enabled;
    };

    Frame diff(b2World& game) {
        Frame f;
        std::set<std::uintptr_t> present;
        for (b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
            const std::uintptr_t id = b->GetUserData().pointer;
            present.insert(id);
            if (known_.insert(id).second) f.added.emplace_back(id, copyOf(b));
            if (b->GetType() == b2_dynamicBody) {
                auto [it, fresh] = dynamicEnabled_.try_emplace(id, b->IsEnabled());
                if (!fresh && it->second != b->IsEnabled()) {
                    it->second = b->IsEnabled();
                    f.enabled.emplace_back(id, b->IsEnabled());
                }
            }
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
        // Box2D lists the newest body first: made oldest first, the copies stand
        // in the bare world's list in the game's order.
        std::reverse(f.added.begin(), f.added.end());
        for (auto it = known_.begin(); it != known_.end();) {
            if (!present.count(*it)) {
                f.removed.push_back(*it);
                placed_.erase(*it);
                dynamicEnabled_.erase(*it);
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
        for (const auto& [id, on] : f.enabled) bodies_.at(id)->SetEnabled(on);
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

    // The world steps what one frame of 1/60 s at this time scale owes, as the
    // host runs them (slow time owes fewer steps); returns the steps.
    int stepFrame(double& owed, float timeScale = 1) {
        owed += host::kFrameSeconds * static_cast<double>(timeScale);
        int steps = 0;
        while (owed >= host::kPhysicsStep - host::kTimeEpsilon) {
            owed -= host::kPhysicsStep;
            world_.Step(host::kPhysicsStep, 8, 3);
            if (testKinematicPairs_) kinematicOverlaps();
            ++steps;
        }
        return steps;
    }

    // After each step, the overlap test of every pair of kinematic bodies whose
    // boxes touch, as the host runs it (b2TestOverlap on the boxes, then the shapes).
    void testKinematicPairs(bool on) { testKinematicPairs_ = on; }
    std::size_t kinematicTested() const { return testedLast_; }
    std::int64_t overlapsBegun() const { return begun_; }

    // Where a dynamic body stood and moved at some moment of the game's world.
    struct State {
        b2Transform xf;
        b2Vec2 velocity;
        float spin;
        bool awake;
    };
    using States = std::map<std::uintptr_t, State>;
    static States dynamicStates(b2World& game) {
        States out;
        for (b2Body* b = game.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody)
                out[b->GetUserData().pointer] = {b->GetTransform(), b->GetLinearVelocity(), b->GetAngularVelocity(),
                                                 b->IsAwake()};
        return out;
    }
    // Puts back every dynamic body that has drifted more than `tolerance` from
    // where the game's stood (a bare world's bodies, stepped alone, part from
    // the game's within seconds and touch other things), and sends to sleep or
    // wakes those whose state differs; returns how many were put back.
    int syncTo(const States& game, float tolerance) {
        int n = 0;
        for (const auto& [id, st] : game) {
            auto it = bodies_.find(id);
            if (it == bodies_.end() || !it->second->IsEnabled()) continue;
            b2Body* b = it->second;
            const b2Vec2 d = b->GetPosition() - st.xf.p;
            if (d.Length() <= tolerance) {
                if (b->IsAwake() != st.awake) b->SetAwake(st.awake);
                continue;
            }
            b->SetTransform(st.xf.p, st.xf.q.GetAngle());
            b->SetLinearVelocity(st.velocity);
            b->SetAngularVelocity(st.spin);
            b->SetAwake(st.awake);
            ++n;
        }
        return n;
    }
    // Contacts whose shapes touch, in any world.
    static int touching(b2World& w) {
        int n = 0;
        for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
        return n;
    }

private:
    void kinematicOverlaps() {
        kin_.clear();
        for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_kinematicBody && b->IsEnabled()) kin_.push_back(b);
        testedLast_ = kin_.size();
        std::set<std::pair<b2Body*, b2Body*>> now;
        for (std::size_t i = 0; i < kin_.size(); ++i) {
            for (std::size_t j = i + 1; j < kin_.size(); ++j) {
                b2Fixture* fa = kin_[i]->GetFixtureList();
                b2Fixture* fb = kin_[j]->GetFixtureList();
                if (!b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0))) continue;
                if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, kin_[i]->GetTransform(),
                                   kin_[j]->GetTransform()))
                    continue;
                const auto key = std::make_pair(kin_[i], kin_[j]);
                now.insert(key);
                if (!touching_.count(key)) ++begun_;
            }
        }
        touching_.swap(now);
    }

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
    bool testKinematicPairs_ = false;
    std::vector<b2Body*> kin_;
    std::set<std::pair<b2Body*, b2Body*>> touching_;
    std::size_t testedLast_ = 0;
    std::int64_t begun_ = 0;
    std::set<std::uintptr_t> known_;
    std::map<std::uintptr_t, bool> dynamicEnabled_;
    std::map<std::uintptr_t, Placed> placed_;
    std::map<std::uintptr_t, b2Body*> bodies_;
};

}  // namespace bench
