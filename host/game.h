#pragma once
// The game host: the current scene's objects and the frame. frame() runs the
// steps of one frame in the order the game relies on:
//   1. a requested scene load takes effect (every creation call, then every start call);
//   2. physics: one tick per 0.02 s of game time owed (physics hooks, step, collision begins);
//   3. pointer press and release events, then a drag while the pointer is held;
//   4. frame hooks of every shown script;
//   5. delayed calls that are due, oldest first; then sequences whose wait has ended;
//      then the animators of shown objects advance their clips by the frame's game time;
//   6. objects marked for destruction go; the store commits what changed.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/id_map.h"
#include "host/cues.h"
#include "host/feel.h"
#include "host/input.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/random.h"
#include "host/scene.h"
#include "host/schedule.h"
#include "host/script.h"

namespace host {

class Prefs;
class Ads;
class Web;

struct Services {
    Prefs& prefs;
    Ads& ads;
    Web& web;
};

class Game {
public:
    Game(Services services, std::vector<SceneDef> scenes);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame of 1/60 s of real time.
    void frame();

    // Scenes. A load takes effect at the start of the next frame; a name no
    // scene has is refused with one line on stderr.
    void loadScene(const std::string& name);
    bool knowsScene(const std::string& name) const;
    const std::string& sceneName() const { return sceneName_; }
    bool loadPending() const { return !pendingLoad_.empty(); }

    // Objects of the current scene.
    Object& create(ObjectDef def);
    Object* find(Ref r) const;
    Object* findByName(const std::string& name) const;
    // Every object of the scene in scene order, also those marked for
    // destruction that go at the end of this frame.
    std::vector<Object*> objects() const;
    Object* mainCamera() const;

    TemplateId addTemplate(Template t);
    TemplateId findTemplate(const std::string& name) const;
    const Template* templateAt(TemplateId id) const;
    // Makes an object from a template at (x, y, z) with no rotation; its scripts get their creation call now.
    Object& instantiate(TemplateId id, Vec3 position);
    // Objects made from a template since the scene loaded / of them still in the scene.
    std::int64_t spawned(const std::string& templateName) const;
    std::int64_t live(const std::string& templateName) const;

    // Time.
    float timeScale() const { return timeScale_; }
    // From 0 to kMaxTimeScale; below 0 or not a number is 0.
    void setTimeScale(float s) { timeScale_ = s > 0 ? std::min(s, kMaxTimeScale) : 0; }
    // A frame must end: at this scale it already owes about 83 physics ticks.
    static constexpr float kMaxTimeScale = 100;
    // This frame's scaled frame time in seconds.
    float deltaTime() const { return static_cast<float>(kFrameSeconds * timeScale_); }
    double gameTime() const { return gameTime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    // The pointer, in screen pixels, and the main camera's conversions.
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Vec3 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec3 world) const { return worldToScreen(world, mainCamera()); }
    // The same through a camera found before (mainCamera() searches the scene).
    Vec2 worldToScreen(Vec3 world, const Object* camera) const;
    Vec2 screenToView(Vec2 screen) const;
    // The smallest touch target, in view units (an eighth of the view's
    // height): a press that misses every button but lands within this of a
    // smaller one's centre goes to it.
    static constexpr float kMinTouch = 1.25f;
    // The object the held pointer pressed, while it is held; 0 otherwise.
    std::uint64_t heldObject() const { return held_ ? pressed_ : 0; }
    Vec2 viewToScreen(Vec2 view) const;

    // Takes a shown object that stands still, and its children, out of the
    // frame's work: its body leaves the physics world, its scripts get no hooks
    // and the frame's passes no longer visit it, so a thing left lying costs
    // later frames nothing. It is still drawn, found by name and counted, and
    // its delayed calls and sequences go on. Moving, turning or rescaling it
    // (or destroying it) brings it back: its body at once, its hooks from the
    // next frame. Refused (false) for a falling body, a playing clip or live
    // particles, which do not stand still.
    bool rest(Object& o);
    // Objects the frame's passes visit (the resting ones are not among them).
    std::size_t activeObjects() const { return active_.size(); }

    // Emits n particles from an object's effect; the count is what tests read.
    void emit(Object& o, int n);

    Prefs& prefs() { return services_.prefs; }
    Ads& ads() { return services_.ads; }
    Web& web() { return services_.web; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    // Named moments for the looks and the sound; cleared when a scene loads.
    Cues& cues() { return cues_; }
    const Cues& cues() const { return cues_; }
    Physics& physics() { return *physics_; }
    // The player's switches, the device's vibration and calm motion.
    Feel& feel() { return feel_; }
    const Feel& feel() const { return feel_; }

    // Used by the script base.
    void schedule(Script& s, float seconds, const Operation& op);
    void start(Script& s, Sequence seq);
    // Delayed calls booked and not yet run / entries that hold them (repeats of one
    // call at one due time share an entry).
    std::size_t pendingCalls() const;
    std::size_t callEntries() const { return calls_.size(); }
    std::size_t runningSequences() const;

private:
    friend class Object;
    // Pending calls are ordered by due time, then by booking; a call booked again
    // with nothing else of its due time booked in between (same script, operation
    // and due time) adds to its count, so a call booked every frame while time
    // stands still costs nothing more.
    struct CallKey {
        double due;          // game time, seconds
        std::uint64_t order;  // of booking
        bool operator<(const CallKey& o) const { return due < o.due || (due == o.due && order < o.order); }
    };
    struct Call {
        std::uint64_t object;  // its script's object, by handle
        Script* script;        // checked through the object before it runs
        Operation op;
        std::uint64_t count = 1;
    };
    struct Running {
        std::uint64_t object;  // its script's object, by handle
        Sequence seq;
        double due = 0;
        std::uint64_t steppedIn = 0;  // the frame of its last step
        bool ended = false;
    };

    void performLoad();
    void clearScene();
    void createAndStartPending();
    void runOwedStarts();
    void ensureStarted(Script& s);
    void physicsTick();
    void pointerPhase();
    void runDueCalls();
    void runDueSequences();
    void stepSequence(std::size_t index);
    void flushDestroyed();
    void animate();
    void advanceParticles();

    void wake(Object& o);
    // Brings the objects woken since the last pass into the list, in scene order,
    // and drops those that went to rest.
    void settleActive();
    void objectHidden(Object& o);
    void objectDestroyed(Object& o);
    void attached(Script& s);
    void cancelFor(std::uint64_t object, bool calls, bool sequences);
    Object* hitTest(Vec2 screen) const;
    BodyPose poseOf(Object& o) const;
    template <class F>
    void toScriptsOf(Object& o, F&& hook);
    template <class F>
    void forShownScripts(F&& hook);

    Services services_;
    std::vector<SceneDef> scenes_;
    std::string sceneName_;
    std::string pendingLoad_;

    std::vector<std::unique_ptr<Object>> objects_;
#ifndef __EMSCRIPTEN__
    std::vector<std::unique_ptr<Object>> spareObjects_;  // always empty: room for the next destruction's list
#endif
    // The objects the frame's passes visit, in scene order (by id); resting
    // objects leave it at the end of the frame and come back when woken.
    std::vector<Object*> active_;
    std::vector<Object*> woken_;
    bool restChanged_ = false;
    bool anyDestroyed_ = false;
    IdMap<Object> byId_;
    std::uint64_t nextId_ = 1;
    std::vector<Script*> toCreate_;
    std::vector<Script*> toStart_;
    bool building_ = false;

    std::vector<Template> templates_;
    std::map<std::string, std::int64_t> spawned_;

    std::map<CallKey, Call> calls_;
    std::uint64_t nextCall_ = 1;
    // The first booking made while due calls run (those wait for a later frame).
    std::uint64_t runFrom_ = 0;
    std::vector<Running> sequences_;

    float timeScale_ = 1;
    double gameTime_ = 0;
    double physicsOwed_ = 0;
    std::uint64_t frameCount_ = 0;
    Cues cues_{frameCount_};
    Feel feel_;

    Input input_;
    std::uint64_t pressed_ = 0;
    bool held_ = false;

    std::unique_ptr<Physics> physics_;
    Random random_;
    Random looks_{7};  // particles' own source, so looks never change the game's numbers
    Log log_;
};

}  // namespace host
