#pragma once
// 2D physics on Box2D: gravity (0, -9.81), one step every 0.02 s of game time.
// Static bodies for floor and walls, kinematic bodies for what scripts place,
// dynamic bodies for what falls. Contacts are collected during the step and
// handed to the scripts of both objects after it; Box2D makes no contact
// between kinematic bodies, so those pairs are tested for overlap after each step.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/id_map.h"
#include "host/math.h"

class b2World;
class b2Body;

namespace host {

enum class BodyType { Static, Kinematic, Dynamic };
enum class ColliderShape { Box, Circle };

struct BodyDef {
    BodyType type = BodyType::Static;
    ColliderShape shape = ColliderShape::Box;
    Vec2 size{1, 1};  // box width and height, or the circle's diameter in x; scaled by the object
    float density = 1;
    float friction = 0.4f;
    float restitution = 0;
    bool fixedRotation = false;
};

inline constexpr float kPhysicsStep = 0.02f;
inline constexpr float kGravity = -9.81f;

// Where a body stands and how big it is, as the game's objects see it.
struct BodyPose {
    Vec2 position;
    float rotation = 0;  // degrees about z
    Vec2 scale{1, 1};
    bool enabled = true;
};

struct Contact {
    std::uint64_t a = 0, b = 0;  // object ids
};

class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void add(std::uint64_t id, const BodyDef& def, const BodyPose& pose);
    void remove(std::uint64_t id);
    void clear();
    bool has(std::uint64_t id) const { return entries_.find(id) != nullptr; }

    // Places a body where the game put its object (and resizes its collider
    // when the scale changed); a body left where it was is not touched. A
    // position, turn or scale that is not a finite number is not taken: the
    // body keeps its last one rather than poison the world.
    void place(std::uint64_t id, const BodyPose& pose);
    // One step of kPhysicsStep; returns the contacts that began in it.
    std::vector<Contact> step();
    // Where a dynamic body went in the last step.
    BodyPose pose(std::uint64_t id) const;
    std::size_t bodyCount() const { return bodies_.size(); }
    // Takes a kinematic body out of the kinematic overlap test (or back in):
    // one that rests where it can touch nothing costs the test nothing. A body
    // taken out reports no overlap; put back, an overlap it is in begins anew.
    void setOverlapTest(std::uint64_t id, bool tested);
    // Kinematic bodies the overlap test looks at.
    std::size_t overlapTested() const { return tested_.size(); }
    b2World& world() { return *world_; }

private:
    struct Entry {
        b2Body* body = nullptr;  // owned by the world
        BodyDef def;
        BodyPose pose;
        bool overlapTested = true;
    };
    void makeFixture(Entry& e);
    void wakeAround(b2Body& body);
    void kinematicOverlaps(std::vector<Contact>& out);

    class Listener;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unordered_map<std::uint64_t, Entry> bodies_;
    IdMap<Entry> entries_;  // the same entries, by id, for the lookups of every tick
    // The kinematic bodies in the overlap test, in the order they came; kept
    // as bodies come and go, so a step never walks the bodies left out.
    std::vector<std::uint64_t> tested_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> kinematicTouching_;
};

}  // namespace host
