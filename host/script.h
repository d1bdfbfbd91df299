#pragma once
// The script base: game logic attached to a scene object, called by the host
// at fixed moments. Fields bound in the scene are plain public members.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "host/scene.h"
#include "host/schedule.h"

namespace host {

class Prefs;
class Ads;
class Web;
class Random;
class Log;
class Script;

// What a script lists of its scene bindings when its scene is built: each
// missing one is named on stderr (scene, object, field). At run time the step
// that needs a missing piece does nothing.
class Needs {
public:
    Needs(const std::string& scene, const std::string& object) : scene_(scene), object_(object) {}
    void operator()(const char* field, Ref r) { check(field, static_cast<bool>(r)); }
    void operator()(const char* field, TemplateId t) { check(field, static_cast<bool>(t)); }
    template <class T>
    void operator()(const char* field, const std::optional<T>& value) {
        check(field, value.has_value());
    }
    template <class T>
    void operator()(const char* field, const std::vector<T>& list) {
        check(field, !list.empty());
        for (std::size_t i = 0; i < list.size(); ++i)
            check((std::string(field) + "[" + std::to_string(i) + "]").c_str(), static_cast<bool>(list[i]));
    }
    int missing() const { return missing_; }

private:
    void check(const char* field, bool present);
    const std::string& scene_;
    const std::string& object_;
    int missing_ = 0;
};

// A script's operation, kept as its member pointer so that two bookings of the
// same operation compare equal (the host folds repeats of one call into a count).
class Operation {
public:
    template <class S>
    static Operation of(void (S::*op)()) {
        static_assert(sizeof op <= kBytes, "a member pointer this large is not expected");
        Operation o;
        std::memcpy(o.bytes_.data(), &op, sizeof op);
        o.invoke_ = [](Script& s, const Bytes& b) {
            void (S::*f)();
            std::memcpy(&f, b.data(), sizeof f);
            (static_cast<S&>(s).*f)();
        };
        return o;
    }
    void operator()(Script& s) const { invoke_(s, bytes_); }
    bool operator==(const Operation& o) const { return invoke_ == o.invoke_ && bytes_ == o.bytes_; }

private:
    static constexpr std::size_t kBytes = 2 * sizeof(void*);
    using Bytes = std::array<unsigned char, kBytes>;
    Bytes bytes_{};
    void (*invoke_)(Script&, const Bytes&) = nullptr;
};

class Script {
public:
    virtual ~Script() = default;

    // Lists the scene bindings this script needs (`n("player", player)`);
    // the host checks them once the scene is built.
    virtual void needs(Needs& /*n*/) const {}

    // First creation call: once, in step 1 of the frame that loads the scene, after
    // the scene made all its objects; for an object made from a template, at once.
    virtual void onCreate() {}
    // Second creation call: once, after every script of the scene had its first
    // one; for a template's object, before any other hook of its own.
    virtual void onStart() {}
    // Once a frame (1/60 s of real time, also at time scale 0) while the object is
    // shown, after the pointer events.
    virtual void onFrame() {}
    // Once a physics tick (every 0.02 s of game time) while the object is shown,
    // before the world steps.
    virtual void onPhysics() {}
    // In the frame's pointer phase, when the pointer went down on this object's
    // pointer area.
    virtual void onPointerPress() {}
    // In the frame's pointer phase, once after a press on this object, when the
    // pointer goes up wherever it is.
    virtual void onPointerRelease() {}
    // Once a frame, in the pointer phase, while the pointer pressed on this object
    // is held (the frame of the press included).
    virtual void onPointerDrag() {}
    // After the physics tick's step in which this object's collider began to
    // touch `other`'s (once per pair until they part).
    virtual void onCollisionBegin(Object& /*other*/) {}

    Object& object() const { return *object_; }
    Game& game() const;

protected:
    // Runs this script's operation `op` once, after `seconds` of scaled game time;
    // destroying the object or loading a scene drops the call, hiding does not.
    template <class S>
    void after(float seconds, void (S::*op)()) {
        static_assert(std::is_base_of_v<Script, S>, "a delayed call runs an operation of a script");
        schedule(seconds, Operation::of(op));
    }
    // Starts a timed sequence; its first step runs now. Hiding or destroying the
    // object ends it, and so does loading a scene.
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
    void schedule(float seconds, const Operation& op);

    Object* object_ = nullptr;
    bool created_ = false;
    bool started_ = false;
};

}  // namespace host
