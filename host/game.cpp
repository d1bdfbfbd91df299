#include "host/game.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numbers>

#include "host/ads.h"
#include "host/prefs.h"

namespace host {

// ---------------------------------------------------------------- objects

Object::Object(Game& game, std::uint64_t id, ObjectDef def)
    : game_(game),
      id_(id),
      name_(std::move(def.name)),
      tag_(std::move(def.tag)),
      parent_(def.parent),
      space_(def.space),
      shown_(def.shown),
      localPosition_(def.position),
      rotation_(def.rotation),
      scale_(def.scale),
      body_(def.body),
      pointerArea_(def.pointerArea),
      restPosition_(def.position),
      restScale_(def.scale),
      restAlpha_(def.shape ? def.shape->color.a : def.text ? def.text->color.a : 1) {
    if (def.shape) renderer_.emplace(*def.shape);
    if (def.text) text_.emplace(std::move(*def.text));
    if (def.fill) fill_.emplace(*def.fill);
    if (def.particles) particles_.emplace(*def.particles);
    if (def.camera) camera_.emplace(*def.camera);
    if (def.animator || !def.clips.empty()) animator_.emplace(std::move(def.clips));
}

Object::~Object() = default;

bool Object::shown() const {
    for (const Object* o = this; o; o = game_.find(o->parent_))
        if (!o->shown_) return false;
    return true;
}

void Object::setShown(bool shown) {
    if (shown_ == shown) return;
    const bool wasShown = this->shown();
    shown_ = shown;
    if (wasShown && !shown) game_.objectHidden(*this);
}

namespace {
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;  // most parents: no sine and cosine for every child, every tick
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vec3 Object::position() const {
    const Object* p = game_.find(parent_);
    if (!p) return localPosition_;
    const Vec3 ps = p->worldScale();
    const Vec2 r = rotate({localPosition_.x * ps.x, localPosition_.y * ps.y}, p->rotation_);
    const Vec3 pp = p->position();
    return {pp.x + r.x, pp.y + r.y, pp.z + localPosition_.z * ps.z};
}

void Object::setPosition(Vec3 world) {
    const Object* p = game_.find(parent_);
    if (!p) {
        setLocalPosition(world);
        return;
    }
    const Vec3 ps = p->worldScale();
    const Vec3 pp = p->position();
    const Vec2 r = rotate({world.x - pp.x, world.y - pp.y}, -p->rotation_);
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    setLocalPosition({div(r.x, ps.x), div(r.y, ps.y), div(world.z - pp.z, ps.z)});
}

void Object::wake() { game_.wake(*this); }

Vec3 Object::worldScale() const {
    const Object* p = game_.find(parent_);
    if (!p) return scale_;
    const Vec3 ps = p->worldScale();
    return {scale_.x * ps.x, scale_.y * ps.y, scale_.z * ps.z};
}

void Object::animate(float dt, bool shown) {
    if (!animator_) return;
    auto setAlpha = [this](float a) {
        if (renderer_) {
            Color c = renderer_->color();
            c.a = a;
            renderer_->setColor(c);
        } else if (text_) {
            Color c = text_->color();
            c.a = a;
            text_->setColor(c);
        }
    };
    const std::vector<Clip>& clips = animator_->clips();
    for (std::size_t k : animator_->takeStopped()) {
        const Clip& c = clips[k];
        if (!c.offset.empty()) localPosition_ = restPosition_;
        if (!c.scale.empty()) scale_ = restScale_;
        if (!c.alpha.empty()) setAlpha(restAlpha_);
    }
    // A hidden object's clips stand still; a stopped one still goes back to rest.
    if (!shown) return;
    animator_->advance(dt);
    for (const Animator::Playing& p : animator_->playing()) {
        const ClipPose pose = sample(clips[p.clip], p.time);
        if (pose.offset) localPosition_ = restPosition_ + *pose.offset;
        if (pose.scale) scale_ = *pose.scale;
        if (pose.alpha) setAlpha(*pose.alpha);
    }
}

void Object::attach(std::unique_ptr<Script> script) {
    script->object_ = this;
    Script& s = *script;
    scripts_.push_back(std::move(script));
    game_.attached(s);
}

void Object::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (resting_) game_.wake(*this);  // back in the list that the end of the frame clears
    game_.objectDestroyed(*this);
}

// ---------------------------------------------------------------- script base

Game& Script::game() const { return object_->game(); }
void Script::start(Sequence sequence) { game().start(*this, std::move(sequence)); }
void Script::schedule(float seconds, const Operation& op) { game().schedule(*this, seconds, op); }
Object* Script::find(Ref r) const { return game().find(r); }
void Script::setShown(Ref r, bool shown) const {
    if (Object* o = find(r)) o->setShown(shown);
}
void Script::setText(Ref r, std::string text) const {
    if (Object* o = find(r))
        if (TextElement* t = o->text()) t->setText(std::move(text));
}
Prefs& Script::prefs() const { return game().prefs(); }
Ads& Script::ads() const { return game().ads(); }
Web& Script::web() const { return game().web(); }
Random& Script::random() const { return game().random(); }
Log& Script::log() const { return game().log(); }

void Needs::check(const char* field, bool present) {
    if (present) return;
    ++missing_;
    std::fprintf(stderr, "bombcube: scene \"%s\": object \"%s\" has no \"%s\"; what needs it does nothing\n",
                 scene_.c_str(), object_.c_str(), field);
}

// ---------------------------------------------------------------- game

Game::Game(Services services, std::vector<SceneDef> scenes)
    : services_(services), scenes_(std::move(scenes)), physics_(std::make_unique<Physics>()) {
    cues_.posted = [this](const std::string& name) { feel_.cued(name, services_.prefs); };
}

Game::~Game() {
    // Sequences refer to scripts; end them before the objects go.
    sequences_.clear();
    calls_.clear();
    objects_.clear();
}

void Game::loadScene(const std::string& name) {
    // Builds run without assertions; a load of a scene that does not exist would
    // build nothing valid, so the request is refused and the scene goes on.
    if (!knowsScene(name)) {
        std::fprintf(stderr, "bombcube: no scene is named \"%s\"; it stays on \"%s\"\n", name.c_str(),
                     sceneName_.c_str());
        return;
    }
    pendingLoad_ = name;
}

bool Game::knowsScene(const std::string& name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneDef& s) { return s.name == name; });
}

Object& Game::create(ObjectDef def) {
    assert((def.name.empty() || !findByName(def.name)) && "object names are unique within a scene");
    const std::uint64_t id = nextId_++;
    auto object = std::make_unique<Object>(*this, id, std::move(def));
    Object& o = *object;
    byId_.set(id, &o);
    objects_.push_back(std::move(object));
    active_.push_back(&o);  // ids grow, so the list stays in scene order
    if (o.body_) physics_->add(id, *o.body_, poseOf(o));
    return o;
}

Object* Game::find(Ref r) const {
    if (!r) return nullptr;
    return byId_.find(r.id);
}

Object* Game::findByName(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> Game::objects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) out.push_back(o.get());
    return out;
}

Object* Game::mainCamera() const {
    for (const auto& o : objects_)
        if (o->camera_ && !o->destroyed_) return o.get();
    return nullptr;
}

TemplateId Game::addTemplate(Template t) {
    templates_.push_back(std::move(t));
    return {static_cast<int>(templates_.size()) - 1};
}

TemplateId Game::findTemplate(const std::string& name) const {
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].name == name) return {static_cast<int>(i)};
    return {};
}

const Template* Game::templateAt(TemplateId id) const {
    if (id.index < 0 || id.index >= static_cast<int>(templates_.size())) return nullptr;
    return &templates_[static_cast<std::size_t>(id.index)];
}

Object& Game::instantiate(TemplateId id, Vec3 position) {
    const Template* t = templateAt(id);
    assert(t && "instantiate of a template the scene does not have");
    const std::int64_t n = ++spawned_[t->name];
    Object& o = t->make(*this, position);
    o.templateName_ = t->name;
    o.name_ = t->name + "#" + std::to_string(n);
    o.rotation_ = 0;
    if (!building_) createAndStartPending();
    return o;
}

std::int64_t Game::spawned(const std::string& name) const {
    auto it = spawned_.find(name);
    return it == spawned_.end() ? 0 : it->second;
}

std::int64_t Game::live(const std::string& name) const {
    return std::count_if(objects_.begin(), objects_.end(),
                         [&](const auto& o) { return !o->destroyed_ && o->templateName_ == name; });
}

void Game::attached(Script& s) { toCreate_.push_back(&s); }

// Runs the creation calls that are due now; start calls wait for the next
// frame (or the script's first hook), except while a scene is being built.
void Game::createAndStartPending() {
    while (!toCreate_.empty()) {
        std::vector<Script*> batch;
        batch.swap(toCreate_);
        for (Script* s : batch) {
            if (s->object_->destroyed_) continue;
            s->created_ = true;
            s->onCreate();
            toStart_.push_back(s);
        }
    }
}

void Game::ensureStarted(Script& s) {
    if (s.started_ || !s.created_) return;
    s.started_ = true;
    auto it = std::find(toStart_.begin(), toStart_.end(), &s);
    if (it != toStart_.end()) *it = nullptr;
    s.onStart();
}

void Game::clearScene() {
    sequences_.clear();
    calls_.clear();
    toCreate_.clear();
    toStart_.clear();
    active_.clear();
    woken_.clear();
    restChanged_ = anyDestroyed_ = false;
    objects_.clear();
    byId_.clear();
    templates_.clear();
    spawned_.clear();
    physics_->clear();
    pressed_ = 0;
    cues_.clear();
    feel_.sceneLoaded();
}

void Game::performLoad() {
    const std::string name = std::exchange(pendingLoad_, {});
    clearScene();
    sceneName_ = name;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneDef& s) { return s.name == name; });
    building_ = true;
    it->build(*this);
    building_ = false;
    // Missing scene data is named once, here, rather than at every step that needs it.
    for (const auto& o : objects_)
        for (const auto& sc : o->scripts_) {
            Needs n(sceneName_, o->name_);
            sc->needs(n);
        }
    // Every creation call, then every start call, in scene order.
    createAndStartPending();
    runOwedStarts();
}

void Game::runOwedStarts() {
    std::vector<Script*> starts;
    starts.swap(toStart_);
    for (Script* s : starts)
        if (s && !s->object_->destroyed_) ensureStarted(*s);
}

// Gives `hook` to each created script of `o`, its start call first when one is
// owed. A hook that hides or destroys its object stops the rest: a hidden or
// destroyed object gets no more hooks.
template <class F>
void Game::toScriptsOf(Object& o, F&& hook) {
    for (std::size_t k = 0; k < o.scripts_.size(); ++k) {
        if (o.destroyed_ || o.resting_ || !o.shown()) return;
        Script& s = *o.scripts_[k];
        if (!s.created_) continue;
        if (!s.started_) {
            // Only a start call can have hidden or destroyed the object since the check above.
            ensureStarted(s);
            if (o.destroyed_ || !o.shown()) return;
        }
        hook(s);
    }
}

template <class F>
void Game::forShownScripts(F&& hook) {
    // Objects made during the pass get their hooks from the next frame on.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) toScriptsOf(*active_[i], hook);
}

void Game::frame() {
    // Advert results arrive on the game thread, before the frame.
    for (auto& finished : services_.ads.takeFinished()) finished();

    // 1. A requested scene load; then the start calls still owed (objects made
    //    from templates, scripts added at run time).
    if (!pendingLoad_.empty()) performLoad();
    settleActive();  // what the driver moved between frames takes part in this one
    createAndStartPending();
    runOwedStarts();

    const double dt = kFrameSeconds * static_cast<double>(timeScale_);
    gameTime_ += dt;

    // 2. Physics: one tick per 0.02 s of game time owed.
    physicsOwed_ += dt;
    while (physicsOwed_ >= kPhysicsStep - kTimeEpsilon) {
        physicsOwed_ -= kPhysicsStep;
        physicsTick();
    }

    // 3. Pointer press and release, then the drag.
    pointerPhase();

    // 4. Frame hooks.
    forShownScripts([](Script& s) { s.onFrame(); });

    // 5. Delayed calls that are due, then sequences whose wait has ended; then
    //    the animators' clips.
    runDueCalls();
    runDueSequences();
    animate();

    // 6. Destruction, once and last; then looks and the store.
    flushDestroyed();
    advanceParticles();
    services_.prefs.commit();
    ++frameCount_;
}

// ---------------------------------------------------------------- physics

BodyPose Game::poseOf(Object& o) const {
    const Vec3 p = o.position();
    const Vec3 s = o.worldScale();
    return {{p.x, p.y}, o.rotation_, {s.x, s.y}, o.shown() && !o.destroyed_};
}

void Game::physicsTick() {
    forShownScripts([](Script& s) { s.onPhysics(); });

    for (Object* o : active_)
        if (o->body_ && !o->resting_) physics_->place(o->id_, poseOf(*o));
    const std::vector<Contact> contacts = physics_->step();
    for (Object* o : active_) {
        if (!o->body_ || o->body_->type != BodyType::Dynamic || o->destroyed_ || !o->shown()) continue;
        const BodyPose p = physics_->pose(o->id_);
        const Vec3 was = o->position();
        o->setPosition({p.position.x, p.position.y, was.z});
        o->rotation_ = p.rotation;
    }

    // Handed out after the step, to both sides, while each is still there.
    auto deliver = [this](std::uint64_t self, std::uint64_t other) {
        Object* a = find({self});
        Object* b = find({other});
        if (a && b) toScriptsOf(*a, [b](Script& s) { s.onCollisionBegin(*b); });
    };
    for (const Contact& c : contacts) {
        deliver(c.a, c.b);
        deliver(c.b, c.a);
    }
}

// ---------------------------------------------------------------- pointer

namespace {
// Screen pixels to and from the view of a camera centred on `centre` that sees
// 2 × halfHeight units high; the 16:9 view fills the viewport.
Vec2 toView(const Viewport& v, Vec2 screen, Vec2 centre, float halfHeight) {
    const float halfWidth = halfHeight * Camera::kAspect;
    return {centre.x + ((screen.x - v.x) / v.w * 2 - 1) * halfWidth,
            centre.y + (1 - (screen.y - v.y) / v.h * 2) * halfHeight};
}
Vec2 toScreen(const Viewport& v, Vec2 at, Vec2 centre, float halfHeight) {
    const float halfWidth = halfHeight * Camera::kAspect;
    return {v.x + ((at.x - centre.x) / halfWidth + 1) / 2 * v.w, v.y + (1 - (at.y - centre.y) / halfHeight) / 2 * v.h};
}
// Screen objects are placed in the camera's rest view.
constexpr float kRestHalfHeight = CameraDef{}.halfHeight;
}  // namespace

Vec2 Game::screenToView(Vec2 screen) const { return toView(input_.viewport, screen, {}, kRestHalfHeight); }

Vec2 Game::viewToScreen(Vec2 view) const { return toScreen(input_.viewport, view, {}, kRestHalfHeight); }

Vec3 Game::screenToWorld(Vec2 screen) const {
    const Object* cam = mainCamera();
    const Vec3 c = cam ? cam->position() : Vec3{};
    const Vec2 w = toView(input_.viewport, screen, {c.x, c.y}, cam ? cam->camera_->halfHeight() : kRestHalfHeight);
    return {w.x, w.y, 0};
}

Vec2 Game::worldToScreen(Vec3 world, const Object* cam) const {
    const Vec3 c = cam ? cam->position() : Vec3{};
    return toScreen(input_.viewport, {world.x, world.y}, {c.x, c.y},
                    cam ? cam->camera_->halfHeight() : kRestHalfHeight);
}

// The front-most pointer-sensitive shown object under the pointer: screen UI
// first (the last drawn is in front), then world objects nearest the camera.
Object* Game::hitTest(Vec2 screen) const {
    auto inside = [](Object& o, Vec2 p) {
        const Vec3 c = o.position();
        const Vec3 s = o.worldScale();
        const Vec2 a = *o.pointerArea_;
        return std::abs(p.x - c.x) <= std::abs(a.x * s.x) / 2 && std::abs(p.y - c.y) <= std::abs(a.y * s.y) / 2;
    };
    const Vec2 view = screenToView(screen);
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        Object& o = **it;
        if (o.space_ == Space::Screen && o.pointerArea_ && !o.destroyed_ && o.shown() && inside(o, view)) return &o;
    }
    // A finger is wider than a small button: a miss close by still takes it.
    auto near = [](Object& o, Vec2 p) {
        const Vec3 c = o.position();
        const Vec3 s = o.worldScale();
        const Vec2 a = *o.pointerArea_;
        const float w = std::max(std::abs(a.x * s.x), kMinTouch), h = std::max(std::abs(a.y * s.y), kMinTouch);
        return std::abs(p.x - c.x) <= w / 2 && std::abs(p.y - c.y) <= h / 2;
    };
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        Object& o = **it;
        if (o.space_ == Space::Screen && o.pointerArea_ && !o.destroyed_ && o.shown() && near(o, view)) return &o;
    }
    const Vec3 w = screenToWorld(screen);
    Object* best = nullptr;
    for (const auto& up : objects_) {
        Object& o = *up;
        if (o.space_ != Space::World || !o.pointerArea_ || o.destroyed_ || !o.shown() || !inside(o, {w.x, w.y}))
            continue;
        if (!best || o.position().z < best->position().z) best = &o;
    }
    return best;
}

void Game::pointerPhase() {
    auto each = [this](Object* o, auto hook) {
        if (o) toScriptsOf(*o, hook);
    };
    for (const PointerEvent& e : input_.take()) {
        input_.setPointer(e.screen);
        switch (e.kind) {
        case PointerKind::Press: {
            if (held_) break;  // the first touch only
            held_ = true;
            Object* target = e.target ? find({e.target}) : hitTest(e.screen);
            if (target && (target->destroyed_ || !target->shown())) target = nullptr;
            pressed_ = target ? target->id_ : 0;
            each(target, [](Script& s) { s.onPointerPress(); });
            break;
        }
        case PointerKind::Release: {
            if (!held_) break;
            held_ = false;
            Object* target = find({std::exchange(pressed_, 0)});
            each(target, [](Script& s) { s.onPointerRelease(); });
            break;
        }
        case PointerKind::Move:
            break;
        case PointerKind::Tap: {
            if (held_) break;  // a finger down has the pointer
            Object* target = e.target ? find({e.target}) : hitTest(e.screen);
            if (!target || target->destroyed_ || !target->shown()) break;
            each(target, [](Script& s) { s.onPointerPress(); });
            if (!target->destroyed_) each(target, [](Script& s) { s.onPointerRelease(); });
            break;
        }
        }
    }
    if (held_ && pressed_) each(find({pressed_}), [](Script& s) { s.onPointerDrag(); });
}

// ---------------------------------------------------------------- schedule

void Game::schedule(Script& s, float seconds, const Operation& op) {
    if (s.object_->destroyed_) return;  // it would run after its script is gone
    const double due = gameTime_ + static_cast<double>(seconds);
    // Calls of one due time run in the order of booking, and those of other due
    // times never come between them: a repeat of the latest booking of this due
    // time runs right after it, so it can share its entry. Not across the start
    // of a run of due calls, whose bookings wait for a later frame.
    auto latest = calls_.lower_bound(CallKey{due, std::numeric_limits<std::uint64_t>::max()});
    if (latest != calls_.begin()) {
        --latest;
        Call& c = latest->second;
        if (latest->first.due == due && (runFrom_ == 0 || latest->first.order >= runFrom_) && c.script == &s &&
            c.op == op) {
            if (c.count < std::numeric_limits<std::uint64_t>::max()) ++c.count;
            return;
        }
    }
    calls_.emplace(CallKey{due, nextCall_++}, Call{s.object_->id_, &s, op});
    ++s.object_->pendingCalls_;
}

std::size_t Game::pendingCalls() const {
    std::size_t n = 0;
    for (const auto& [key, c] : calls_) n += static_cast<std::size_t>(c.count);
    return n;
}

void Game::start(Script& s, Sequence seq) {
    if (!seq || s.object_->destroyed_ || !s.object_->shown()) return;
    const std::uint64_t object = s.object_->id_;
    sequences_.push_back(Running{object, std::move(seq)});
    stepSequence(sequences_.size() - 1);  // the first step runs at once
}

// Resumes through a local and finds the entry again by index afterwards: a
// sequence started by this step may grow the list and move every entry.
void Game::stepSequence(std::size_t index) {
    Sequence running = std::move(sequences_[index].seq);
    const float w = running.resume();
    Running& r = sequences_[index];
    r.seq = std::move(running);
    if (r.seq.done()) r.ended = true;
    r.due = gameTime_ + static_cast<double>(w);
    r.steppedIn = frameCount_;
}

std::size_t Game::runningSequences() const {
    return std::count_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return !r.ended; });
}

void Game::runDueCalls() {
    // Calls booked by the calls run here wait for a later frame.
    runFrom_ = nextCall_;
    const double now = gameTime_ + kTimeEpsilon;
    for (auto it = calls_.begin(); it != calls_.end() && it->first.due <= now;) {
        if (it->first.order >= runFrom_) {
            ++it;
            continue;
        }
        const CallKey key = it->first;
        Call call = it->second;
        if (Object* o = find({call.object}); o && o->pendingCalls_ > 0) --o->pendingCalls_;
        calls_.erase(it);
        for (std::uint64_t k = 0; k < call.count; ++k) {
            // The call names its script's object by handle: gone or going, it does not run.
            const Object* o = find({call.object});
            if (!o || o->destroyed_) break;
            call.op(*call.script);
        }
        // What the calls did (cancelled, booked) may have moved the neighbours.
        it = calls_.upper_bound(key);
    }
    runFrom_ = 0;
}

void Game::runDueSequences() {
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // One step a frame: one started earlier in this frame has had its step.
        const Running& r = sequences_[i];
        if (r.ended || r.steppedIn == frameCount_ || r.due > gameTime_ + kTimeEpsilon) continue;
        stepSequence(i);
    }
    // Ended sequences are dropped by flushDestroyed, before any object goes.
}

void Game::cancelFor(std::uint64_t object, bool calls, bool sequences) {
    if (calls) {
        Object* o = find({object});
        if (!o || o->pendingCalls_ > 0)
            std::erase_if(calls_, [object](const auto& entry) { return entry.second.object == object; });
        if (o) o->pendingCalls_ = 0;
    }
    // A sequence that is running now is ended when its step returns.
    if (sequences)
        for (auto& r : sequences_)
            if (r.object == object) r.ended = true;
}

void Game::objectHidden(Object& o) {
    // Hiding ends the sequences of the object and of every child it hides.
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        cancelFor(x->id_, false, true);
        for (const auto& c : objects_)
            if (c->parent_.id == x->id_ && c->shown_) stack.push_back(c.get());
    }
}

bool Game::rest(Object& o) {
    if (o.destroyed_ || !o.shown()) return false;
    std::vector<Object*> group{&o};
    for (std::size_t k = 0; k < group.size(); ++k)
        for (const auto& c : objects_)
            if (c->parent_.id == group[k]->id_ && !c->destroyed_) group.push_back(c.get());
    for (const Object* x : group) {
        if (x->body_ && x->body_->type == BodyType::Dynamic) return false;
        if (x->animator_ && !x->animator_->playing().empty()) return false;
        if (x->particles_ && !x->particles_->live().empty()) return false;
    }
    for (Object* x : group) {
        if (x->resting_) continue;
        x->resting_ = true;
        if (x->body_) physics_->remove(x->id_);
        if (pressed_ == x->id_) pressed_ = 0;
    }
    restChanged_ = true;
    return true;
}

void Game::wake(Object& o) {
    if (!o.resting_) return;
    o.resting_ = false;
    if (o.body_ && !o.destroyed_) physics_->add(o.id_, *o.body_, poseOf(o));
    if (!o.active_) woken_.push_back(&o);
    restChanged_ = true;
}

void Game::settleActive() {
    if (!restChanged_) return;
    restChanged_ = false;
    std::erase_if(active_, [](Object* o) {
        if (!o->resting_) return false;
        o->active_ = false;
        return true;
    });
    if (woken_.empty()) return;
    std::erase_if(woken_, [](Object* o) { return o->resting_ || o->active_; });
    std::sort(woken_.begin(), woken_.end(), [](const Object* a, const Object* b) { return a->id_ < b->id_; });
    woken_.erase(std::unique(woken_.begin(), woken_.end()), woken_.end());  // woken twice in one frame
    for (Object* o : woken_) o->active_ = true;
    std::vector<Object*> merged;
    merged.reserve(active_.size() + woken_.size());
    std::merge(active_.begin(), active_.end(), woken_.begin(), woken_.end(), std::back_inserter(merged),
               [](const Object* a, const Object* b) { return a->id_ < b->id_; });
    active_.swap(merged);
    woken_.clear();
}

void Game::objectDestroyed(Object& o) {
    anyDestroyed_ = true;
    cancelFor(o.id_, true, true);
    if (pressed_ == o.id_) pressed_ = 0;
    for (const auto& c : objects_)
        if (c->parent_.id == o.id_) c->destroy();
}

void Game::flushDestroyed() {
    // Ended sequences go first: their frames refer to scripts that may go below.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const Running& r) { return r.ended; }),
                     sequences_.end());
    if (!anyDestroyed_) {
        settleActive();
        return;
    }
    anyDestroyed_ = false;
    // A destroyed object was woken first, so every one is in the list or about to be.
    settleActive();
    std::erase_if(active_, [](Object* o) { return o->destroyed_; });
    std::vector<std::unique_ptr<Object>> keep;
#ifndef __EMSCRIPTEN__
    keep.swap(spareObjects_);  // the room of an earlier frame's list, used again
#endif
    keep.reserve(objects_.size());
    for (auto& o : objects_) {
        if (o->destroyed_) {
            physics_->remove(o->id_);
            byId_.erase(o->id_);
            for (const auto& s : o->scripts_) {
                std::replace(toStart_.begin(), toStart_.end(), s.get(), static_cast<Script*>(nullptr));
                std::erase(toCreate_, s.get());
            }
        } else {
            keep.push_back(std::move(o));
        }
    }
    objects_.swap(keep);
#ifndef __EMSCRIPTEN__
    // The destroyed objects go here, in scene order. (The page's build lets the
    // list go with its room: clearing it in place costs its download ~1 KB.)
    keep.clear();
    spareObjects_.swap(keep);
#endif
}

// ---------------------------------------------------------------- animators

void Game::animate() {
    const float dt = deltaTime();
    for (Object* o : active_)
        if (o->animator_ && !o->destroyed_) o->animate(dt, o->shown());
}

// ---------------------------------------------------------------- particles

void Game::emit(Object& o, int n) {
    ParticleEffect* fx = o.particles();
    if (!fx || n <= 0) return;
    fx->count(n);
    const Vec3 p = o.position();
    for (int i = 0; i < n && fx->live().size() < kMaxLiveParticles; ++i) {
        const float a = looks_.range(0.0f, 2 * std::numbers::pi_v<float>);
        const float v = looks_.range(0.2f, 1.0f) * fx->def().speed;
        fx->add({{p.x, p.y}, {std::cos(a) * v, std::sin(a) * v}, 0});
    }
}

void ParticleEffect::advance(float dt) {
    for (auto& p : live_) {
        p.age += dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
    }
    std::erase_if(live_, [&](const Particle& p) { return p.age >= def_.lifetime; });
}

void Game::advanceParticles() {
    for (Object* o : active_)
        if (o->particles_) o->particles_->advance(static_cast<float>(kFrameSeconds));
}

}  // namespace host
