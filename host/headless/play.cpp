// The game a script plays, as the commands' runners reach it, and the words
// their messages are made of.
#include <charconv>
#include <cmath>

#include "host/escape.h"
#include "host/headless/command.h"

namespace host::headless {
namespace {

// Makes one visitor out of several lambdas, so std::visit calls the one that matches the type
// held. The visits below have no catch-all, so a new kind of field pointer does not compile until
// each of them handles it. The guide after it lets the template arguments be deduced from the
// lambdas.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "(" + std::string.
std::string list(std::initializer_list<float> values) {
    std::string s = "(";
    for (float v : values) {
        if (s.size() > 1) s += ", ";
        s += num(v);
    }
    return s += ")";
}

// A handle that finds no object and one whose object is destroyed both read as "null", so an
// expectation of null holds for either.
std::string nameOf(const Game& game, Ref r) {
    const Object* o = game.find(r);
    return o && !o->destroyed() ? o->name() : "null";
}

}  // namespace

// game is built from prefs, ads and web, and session from game. Members are initialised in the
// order the class declares them, whatever the order of this list, so the declarations must keep
// that sequence.
Play::Play(const GameSetup& setup, const std::string& file, Prefs& prefs, std::ostream& out,
           const Photographer& photographer, FrameWatch watch)
    : setup(setup),
      file(file),
      prefs(prefs),
      out(out),
      photographer(photographer),
      game(Services{prefs, ads, web}, setup.scenes),
      session(game, setup.controls),
      watch_(std::move(watch)) {
    // Comes after game and session are built, so random numbers they may have drawn do not shift
    // the sequence a script starts with.
    game.random().reseed(1);
}

// A Stop thrown by the watch leaves the loop at once, and the remaining frames are not run.
void Play::frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) frame();
}

void Play::frame() {
    // Away or under the cover no frame runs, and there is nothing to watch.
    const bool runs = session.running();
    // Called even when the session is not running. runs was read beforehand because the frame
    // itself may change the answer.
    session.frame();
    if (!runs || !watch_) return;
    if (std::string problem = watch_(game); !problem.empty()) throw Stop{kExpectationFailed, std::move(problem)};
}

void Play::needScene() const {
    if (game.sceneName().empty()) throw Stop{kBadInput, "no scene loaded"};
}

// Names are resolved at each call, against the scene loaded at that moment. An unknown name stops
// the run as bad input, not as a failed expectation.
Object& Play::object(const Command& c) const {
    needScene();
    Object* o = game.findByName(c.name);
    if (!o) throw Stop{kBadInput, "unknown object " + shownQuoted(c.name) + " in scene " + game.sceneName()};
    return *o;
}

TemplateId Play::templateOf(const Command& c) const {
    needScene();
    const TemplateId t = game.findTemplate(c.name);
    if (!t) throw Stop{kBadInput, "unknown template " + shownQuoted(c.name) + " in scene " + game.sceneName()};
    return t;
}

// An object outside world space is placed by x and y alone; its z plays no part.
Vec2 Play::screenOf(const Object& o) const {
    const Vec3 p = o.position();
    return o.space() == Space::World ? game.worldToScreen(p) : game.viewToScreen({p.x, p.y});
}

void Play::header(const Command& c, const std::string& what) const {
    out << file << ':' << c.line << ": " << what << '\n';
}

void Play::check(bool held, const std::string& expected, const std::string& got) {
    if (!held) throw Stop{kExpectationFailed, "expected " + expected + ", got " + got};
}

// c.expected is filled by readLine only for families that keep their words, so a command checked
// this way must belong to one, or the message has nothing after "expected".
void Play::check(const Command& c, std::int64_t got) { check(c.range.contains(got), c.expected, std::to_string(got)); }

// The shortest text that reads back as the same float.
std::string num(float f) {
    // 64 characters are ample for the shortest form of any float, so the result's error code is
    // not tested. to_chars ignores the locale, so the decimal mark is always a point.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// v must point to at least n entries. The values 1, none and 2.5 give "(1, *, 2.5)".
std::string axes(const std::optional<float>* v, std::size_t n) {
    std::string s = "(";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += v[i] ? num(*v[i]) : "*";
    }
    return s + ")";
}

std::string text(Vec3 p) { return list({p.x, p.y, p.z}); }
std::string text(Color c) { return list({c.r, c.g, c.b, c.a}); }

// The bound is included, so a tolerance of 0 asks for equality. A NaN on either side is never
// near.
bool near(float got, float want, float tolerance) { return std::fabs(got - want) <= tolerance; }

std::string rangeText(const Range& r) {
    return r.lo == r.hi ? std::to_string(r.lo) : std::to_string(r.lo) + ".." + std::to_string(r.hi);
}

// Writes straight through the field's pointer. c must come from fieldValue read as a setting, not
// as an expectation, which would leave a whole number in c.range and make std::get throw.
void setField(const Command& c) {
    std::visit(Overloaded{
                   [&](bool* p) { *p = std::get<bool>(c.value); },
                   [&](std::int32_t* p) { *p = std::get<std::int32_t>(c.value); },
                   [&](float* p) { *p = std::get<float>(c.value); },
                   [&](Color* p) { *p = std::get<Color>(c.value); },
                   [&](Ref*) { throw Stop{kBadInput, c.field->name + " is a handle; it cannot be set"}; },
               },
               c.field->ptr);
}

// Fills got whether or not the value holds, so the caller can put it in a message. Flags, whole
// numbers and names must match exactly, while floats and each colour channel may be off by 0.0001:
// for 0.5, 0.50005 holds and 0.5002 does not.
bool fieldHolds(const Game& game, const Command& c, std::string& got) {
    bool held = false;
    std::visit(Overloaded{
                   [&](bool* v) {
                       held = *v == std::get<bool>(c.value);
                       got = *v ? "true" : "false";
                   },
                   [&](std::int32_t* v) {
                       held = c.range.contains(*v);
                       got = std::to_string(*v);
                   },
                   [&](float* v) {
                       held = near(*v, std::get<float>(c.value), 1e-4f);
                       got = num(*v);
                   },
                   [&](Color* v) {
                       const Color& w = std::get<Color>(c.value);
                       held = near(v->r, w.r, 1e-4f) && near(v->g, w.g, 1e-4f) && near(v->b, w.b, 1e-4f) &&
                              near(v->a, w.a, 1e-4f);
                       got = text(*v);
                   },
                   [&](Ref* v) {
                       got = nameOf(game, *v);
                       held = got == std::get<std::string>(c.value);
                   },
               },
               c.field->ptr);
    return held;
}

}  // namespace host::headless
