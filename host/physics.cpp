/*
 * Keeps one Box2D body with one fixture per object id, next to a copy of its last synced pose. The
 * game's poses go in through place(), step() advances the world and copies the poses of dynamic
 * bodies back, and pose() reads that copy, not Box2D. The id travels in the user data of body and
 * fixture, which is how a contact becomes a pair of ids. bodies_ owns the entries and entries_
 * points into it, so both must change together.
 */
#include "host/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

b2BodyType toBox2d(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

std::uint64_t idOf(b2Fixture* f) { return static_cast<std::uint64_t>(f->GetUserData().pointer); }

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Half sizes of a collider stay in this range: thinner has no area to collide
// with, larger gives a body no finite mass, and both break the solver.
constexpr float kMinHalfSize = 0.005f;
constexpr float kMaxHalfSize = 1e4f;
float halfSize(float size) {
    const float h = size / 2;
    // Half of 0.004 is 0.002 and is raised to 0.005. A NaN size fails the comparison and also ends
    // at the minimum.
    return h > kMinHalfSize ? std::min(h, kMaxHalfSize) : kMinHalfSize;
}

// One key for a pair whichever body is met first: (7, 3) and (3, 7) both give (3, 7).
std::pair<std::uint64_t, std::uint64_t> ordered(std::uint64_t a, std::uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}
}  // namespace

// Collects contacts during the step; nobody is called back from inside Box2D.
class Physics::Listener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        began.push_back({idOf(c->GetFixtureA()), idOf(c->GetFixtureB())});
    }
    std::vector<Contact> began;
};

Physics::Physics() : world_(std::make_unique<b2World>(b2Vec2(0, kGravity))), listener_(std::make_unique<Listener>()) {
    world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
    // listener_ is declared after world_ and so is destroyed before it; detaching first leaves the
    // world no dangling pointer.
    world_->SetContactListener(nullptr);
}

void Physics::makeFixture(Entry& e) {
    // A mirrored object has a negative scale, but a collider needs positive sizes. A circle cannot
    // stretch and takes the larger scale: diameter 2 at scale (1, -3) gives radius 3.
    const float sx = std::abs(e.pose.scale.x), sy = std::abs(e.pose.scale.y);
    b2FixtureDef fd;
    fd.density = e.def.density;
    fd.friction = e.def.friction;
    fd.restitution = e.def.restitution;
    fd.userData.pointer = static_cast<std::uintptr_t>(e.body->GetUserData().pointer);
    b2PolygonShape box;
    b2CircleShape circle;
    if (e.def.shape == ColliderShape::Box) {
        box.SetAsBox(halfSize(e.def.size.x * sx), halfSize(e.def.size.y * sy));
        fd.shape = &box;
    } else {
        circle.m_radius = halfSize(e.def.size.x * std::max(sx, sy));
        fd.shape = &circle;
    }
    // Box2D clones the shape here, so the local box and circle may go out of scope.
    e.body->CreateFixture(&fd);
}

void Physics::add(std::uint64_t id, const BodyDef& def, const BodyPose& given) {
    remove(id);
    BodyPose pose = given;
    // Position and rotation fall back together: one bad number in either puts the body at the
    // origin, unturned.
    if (!finite(pose.position) || !std::isfinite(pose.rotation)) {
        pose.position = {};
        pose.rotation = 0;
    }
    if (!finite(pose.scale)) pose.scale = {1, 1};
    b2BodyDef bd;
    bd.type = toBox2d(def.type);
    bd.position.Set(pose.position.x, pose.position.y);
    bd.angle = pose.rotation * kDegToRad;
    bd.fixedRotation = def.fixedRotation;
    bd.enabled = pose.enabled;
    bd.userData.pointer = static_cast<std::uintptr_t>(id);
    // A kinematic body moved only by placing it would fall asleep with what
    // rests on it, and then report no contact.
    bd.allowSleep = def.type != BodyType::Kinematic;
    Entry e{world_->CreateBody(&bd), def, pose};
    makeFixture(e);
    // An unordered_map never moves its elements, even on a rehash, so this address stays good in
    // entries_ until the entry is erased.
    Entry& kept = bodies_[id];
    kept = e;
    entries_.set(id, &kept);
    if (def.type == BodyType::Kinematic) tested_.push_back(id);
}

void Physics::remove(std::uint64_t id) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) return;
    world_->DestroyBody(it->second.body);
    bodies_.erase(it);
    entries_.erase(id);
    std::erase(tested_, id);
    // Forgotten pairs let a body added later under the same id report its overlaps as new.
    std::erase_if(kinematicTouching_, [&](const auto& p) { return p.first == id || p.second == id; });
}

void Physics::setOverlapTest(std::uint64_t id, bool tested) {
    auto it = bodies_.find(id);
    if (it == bodies_.end() || it->second.def.type != BodyType::Kinematic) return;
    Entry& e = it->second;
    // Without this return, a repeated call would list the id twice and test the body against
    // itself.
    if (e.overlapTested == tested) return;
    e.overlapTested = tested;
    if (tested) {
        tested_.push_back(id);
    } else {
        std::erase(tested_, id);
        std::erase_if(kinematicTouching_, [&](const auto& p) { return p.first == id || p.second == id; });
    }
}

void Physics::clear() {
    for (auto& [id, e] : bodies_) world_->DestroyBody(e.body);
    bodies_.clear();
    entries_.clear();
    tested_.clear();
    kinematicTouching_.clear();
    listener_->began.clear();
}

void Physics::place(std::uint64_t id, const BodyPose& pose) {
    Entry* found = entries_.find(id);
    if (!found) return;
    Entry& e = *found;
    if (e.body->IsEnabled() != pose.enabled) e.body->SetEnabled(pose.enabled);
    e.pose.enabled = pose.enabled;
    if (finite(pose.scale) && (pose.scale.x != e.pose.scale.x || pose.scale.y != e.pose.scale.y)) {
        // Resizing is remaking the fixture; the new contact comes at the next step.
        e.body->DestroyFixture(e.body->GetFixtureList());
        // makeFixture() reads the scale from the entry, so it is stored first.
        e.pose.scale = pose.scale;
        makeFixture(e);
    }
    // Compared with the last pose synced, which a step updates for a dynamic
    // body: only a body the game moved since is teleported.
    if (finite(pose.position) && std::isfinite(pose.rotation) &&
        (pose.position.x != e.pose.position.x || pose.position.y != e.pose.position.y ||
         pose.rotation != e.pose.rotation)) {
        e.body->SetTransform({pose.position.x, pose.position.y}, pose.rotation * kDegToRad);
        // SetTransform alone leaves a sleeping body asleep.
        e.body->SetAwake(true);
        e.pose.position = pose.position;
        e.pose.rotation = pose.rotation;
        // Waking has no effect on a static body, and a moved one (a rising
        // floor, a wall closing in) would pass through what sleeps on it.
        if (e.def.type == BodyType::Static) wakeAround(*e.body);
    }
}

// Called after SetTransform, so the queried boxes are those at the new place. The query's callback
// returns true to go on to the next fixture.
void Physics::wakeAround(b2Body& body) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) world_->QueryAABB(&waker, f->GetAABB(child));
}

std::vector<Contact> Physics::step() {
    listener_->began.clear();
    world_->Step(kPhysicsStep, 8, 3);
    std::vector<Contact> out;
    out.swap(listener_->began);
    for (auto& [id, e] : bodies_) {
        // Other bodies keep the pose place() stored: converting their angle to radians and back
        // could round it, and place() would then see a move that never happened.
        if (e.def.type != BodyType::Dynamic) continue;
        const b2Vec2 p = e.body->GetPosition();
        e.pose.position = {p.x, p.y};
        e.pose.rotation = e.body->GetAngle() / kDegToRad;
    }
    kinematicOverlaps(out);
    return out;
}

// Tests each pair of enabled bodies once, 6 pairs for 4 bodies, and reports only pairs that did
// not overlap after the previous step. A pair overlapping in steps 5 and 6, apart in 7 and
// overlapping again in 8 is reported in 5 and 8.
void Physics::kinematicOverlaps(std::vector<Contact>& out) {
    std::vector<Entry*> kin;
    kin.reserve(tested_.size());
    for (std::uint64_t id : tested_) {
        Entry& e = bodies_.at(id);
        // A disabled body has no broad-phase proxy, so GetAABB below must not be asked of it.
        if (e.body->IsEnabled()) kin.push_back(&e);
    }
    std::set<std::pair<std::uint64_t, std::uint64_t>> now;
    for (std::size_t i = 0; i < kin.size(); ++i) {
        for (std::size_t j = i + 1; j < kin.size(); ++j) {
            b2Fixture* fa = kin[i]->body->GetFixtureList();
            b2Fixture* fb = kin[j]->body->GetFixtureList();
            // The cheap box test spares most distant pairs the exact shape test.
            if (!b2TestOverlap(fa->GetAABB(0), fb->GetAABB(0))) continue;
            if (!b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, kin[i]->body->GetTransform(),
                               kin[j]->body->GetTransform()))
                continue;
            const auto key = ordered(idOf(fa), idOf(fb));
            now.insert(key);
            if (!kinematicTouching_.count(key)) out.push_back({key.first, key.second});
        }
    }
    // Replacing the whole set drops the pairs that came apart or were disabled, so their next
    // overlap counts as new.
    kinematicTouching_.swap(now);
}

BodyPose Physics::pose(std::uint64_t id) const {
    const Entry* e = entries_.find(id);
    // An unknown id gives the default pose: the origin, unturned, scale 1, enabled.
    return e ? e->pose : BodyPose{};
}

}  // namespace host
