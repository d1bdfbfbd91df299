#pragma once
// The script base: game logic attached to a scene object, called by the host
// at fixed moments. Fields bound in the scene are plain public members.
#include <cstdint>
#include <string>

#include "host/scene.h"
#include "host/schedule.h"

namespace host {

class Prefs;
class Ads;
class Web;
class Random;
class Log;

class Script {
public:
    virtual ~Script() = default;

    // First creation call: once, when the scene has made all its objects (or at
    // once for an object made from a template).
    virtual void onCreate() {}
    // Second creation call: after every script of the scene had its first one;
    // for a template's object, before any other hook of its own.
    virtual void onStart() {}
    // Every frame (1/60 s of real time) while the object is shown.
    virtual void onFrame() {}
    // Every physics tick (0.02 s of game time) while the object is shown, before the step.
    virtual void onPhysics() {}
    // The pointer went down on this object's pointer area.
    virtual void onPointerPress() {}
    // The pointer went up after a press on this object, wherever it is.
    virtual void onPointerRelease() {}
    // Every frame while the pointer, pressed on this object, is held.
    virtual void onPointerDrag() {}
    // After the physics step in which this object's collider began to touch `other`.
    virtual void onCollisionBegin(Object& /*other*/) {}

    Object& object() const { return *object_; }
    Game& game() const;

protected:
    // Runs this script's operation `op` once, after `seconds` of game time.
    template <class S>
    void after(float seconds, void (S::*op)()) {
        S* self = static_cast<S*>(this);
        schedule(seconds, [self, op] { (self->*op)(); });
    }
    // Starts a timed sequence; its first step runs now.
    void start(Sequence sequence);

    // Conveniences over the current scene.
    Object* find(Ref r) const;
    void setShown(Ref r, bool shown) const;
    void setText(Ref r, std::string text) const;
    Prefs& prefs() const;
    Ads& ads() const;
    Web& web() const;
    Random& random() const;
    Log& log() const;

private:
    friend class Object;
    friend class Game;
    void schedule(float seconds, std::function<void()> fn);

    Object* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace host
