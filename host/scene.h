#pragma once
// Scene objects, scenes by name, templates, show/hide, tags and parents.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/animation.h"
#include "host/math.h"
#include "host/particles.h"
#include "host/physics.h"
#include "host/render.h"
#include "host/ui.h"

namespace host {

class Game;
class Script;

// A handle to a scene object: it names the object without owning it; once the
// object is gone the handle finds nothing.
struct Ref {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Ref, Ref) = default;
};

// A template of the current scene, by its index in the scene's template list.
struct TemplateId {
    int index = -1;
    explicit operator bool() const { return index >= 0; }
};

// World objects live in the arena and are seen through the camera; screen
// objects are UI, placed in view units (the camera's rest view) on top of it.
enum class Space { World, Screen };

// A plain definition with defaults; it maps one to one onto scene data.
struct ObjectDef {
    std::string name;
    std::string tag;
    Ref parent;
    bool shown = true;
    Space space = Space::World;
    Vec3 position;      // local to the parent (world, when there is none)
    float rotation = 0; // degrees about z
    Vec3 scale{1, 1, 1};
    std::optional<ShapeDef> shape;
    std::optional<TextDef> text;
    std::optional<FillDef> fill;
    std::optional<ParticleDef> particles;
    std::optional<BodyDef> body;
    std::optional<CameraDef> camera;
    bool animator = false;
    // Its animator's clips (an object with clips has an animator); they move
    // this object.
    std::vector<Clip> clips;
    // A pointer-sensitive area of this size (local units, scaled by the object).
    std::optional<Vec2> pointerArea;
};

class Object {
public:
    Object(Game& game, std::uint64_t id, ObjectDef def);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Ref ref() const { return {id_}; }
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    Space space() const { return space_; }
    Ref parent() const { return parent_; }
    const std::string& templateName() const { return templateName_; }

    // Shown when it and all its parents are shown.
    bool shownSelf() const { return shown_; }
    bool shown() const;
    void setShown(bool shown);

    // Moving, turning or rescaling a resting object brings it back (Game::rest).
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (resting_ && !(p == localPosition_)) wake();
        localPosition_ = p;
    }
    Vec3 position() const;
    void setPosition(Vec3 world);
    // Where the object was made (local): what its clips start from, and where
    // a camera stands when it does not shake.
    Vec3 restPosition() const { return restPosition_; }
    float rotation() const { return rotation_; }
    void setRotation(float degrees) {
        if (resting_ && degrees != rotation_) wake();
        rotation_ = degrees;
    }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (resting_ && !(s == scale_)) wake();
        scale_ = s;
    }
    Vec3 worldScale() const;
    // Out of the frame's work until it is moved (Game::rest).
    bool resting() const { return resting_; }

    // Components; null where the object has none.
    Renderer* renderer() { return renderer_ ? &*renderer_ : nullptr; }
    TextElement* text() { return text_ ? &*text_ : nullptr; }
    FillImage* fill() { return fill_ ? &*fill_ : nullptr; }
    Animator* animator() { return animator_ ? &*animator_ : nullptr; }
    ParticleEffect* particles() { return particles_ ? &*particles_ : nullptr; }
    Camera* camera() { return camera_ ? &*camera_ : nullptr; }
    // Writes the channels of the animator's clips, from their rest values; a
    // hidden object's clips stand still.
    void animate(float dt, bool shown);
    const std::optional<BodyDef>& body() const { return body_; }
    const std::optional<Vec2>& pointerArea() const { return pointerArea_; }

    // Attaches a script; its creation call comes when the scene finishes
    // loading, or at once for an object made from a template at run time.
    template <class S>
    S& add() {
        auto script = std::make_unique<S>();
        S& s = *script;
        attach(std::move(script));
        return s;
    }
    template <class S>
    S* script() {
        for (auto& s : scripts_)
            if (auto* p = dynamic_cast<S*>(s.get())) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }

    // Marks the object and its children; they go at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyed_; }

    Game& game() const { return game_; }

private:
    friend class Game;
    void attach(std::unique_ptr<Script> script);
    void wake();

    Game& game_;
    std::uint64_t id_;
    std::string name_, tag_, templateName_;
    Ref parent_;
    Space space_;
    bool shown_;
    bool destroyed_ = false;
    bool resting_ = false;
    // In the game's list of objects the frame works on.
    bool active_ = true;
    // Entries of the game's delayed calls booked by its scripts: none to cancel, no search.
    std::uint64_t pendingCalls_ = 0;
    Vec3 localPosition_;
    float rotation_;
    Vec3 scale_;
    std::optional<Renderer> renderer_;
    std::optional<TextElement> text_;
    std::optional<FillImage> fill_;
    std::optional<Animator> animator_;
    std::optional<ParticleEffect> particles_;
    std::optional<Camera> camera_;
    std::optional<BodyDef> body_;
    std::optional<Vec2> pointerArea_;
    // What the animator's clips start from and go back to.
    Vec3 restPosition_, restScale_;
    float restAlpha_ = 1;
    std::vector<std::unique_ptr<Script>> scripts_;
};

// A stored object that scripts instantiate at a position with no rotation:
// `make` builds it (objects and scripts) at the given world position.
struct Template {
    std::string name;
    std::function<Object&(Game&, Vec3)> make;
};

// A scene: its name and the function that makes its objects.
struct SceneDef {
    std::string name;
    std::function<void(Game&)> build;
};

}  // namespace host
