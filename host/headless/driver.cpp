#include "host/headless/driver.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "host/ads.h"
#include "host/escape.h"
#include "host/fields.h"
#include "host/game.h"
#include "host/headless/parser.h"
#include "host/prefs.h"
#include "host/recording.h"
#include "host/session.h"
#include "host/sqlite_prefs.h"
#include "host/web.h"

namespace host::headless {
namespace {

// Ends the script being run: kExpectationFailed or kBadInput, with the message after "FILE:LINE: ".
struct Stop {
    int code;
    std::string message;
};

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The shortest text that reads back as the same float.
std::string num(float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

std::string quote(const std::string& s) { return shownQuoted(s); }

std::string axes(const std::optional<float>* v, std::size_t n) {
    std::string s = "(";
    for (std::size_t i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += v[i] ? num(*v[i]) : "*";
    }
    return s + ")";
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "(" + std::string.
std::string list(std::initializer_list<float> values) {
    std::string s = "(";
    for (float v : values) {
        if (s.size() > 1) s += ", ";
        s += num(v);
    }
    return s += ")";
}
std::string text(Vec3 p) { return list({p.x, p.y, p.z}); }
std::string text(Color c) { return list({c.r, c.g, c.b, c.a}); }

bool near(float got, float want, float tolerance) { return std::fabs(got - want) <= tolerance; }

std::unique_ptr<Prefs> openStore(const GameSetup& setup, const std::optional<std::filesystem::path>& store,
                                 std::ostream& err) {
    if (!store) return std::make_unique<MemoryPrefs>();
#ifdef __EMSCRIPTEN__
    // The browser build keeps its profile in IndexedDB and links no SQLite.
    (void)setup;
    (void)err;
    throw RefusedStore("this build has no store file; --store needs the native build");
#else
    auto file = std::make_unique<SqlitePrefs>(*store, SqlitePrefs::Origin::Given);
    if (setup.correctLoaded) setup.correctLoaded(*file, err);
    return file;
#endif
}

// One script against one fresh game.
class Runner {
public:
    Runner(const GameSetup& setup, const Script& script, Prefs& prefs, std::ostream& out,
           const Photographer& photographer, FrameWatch watch)
        : script_(script),
          out_(out),
          setup_(setup),
          fields_(setup.fields),
          photographer_(photographer),
          watch_(std::move(watch)),
          prefs_(prefs),
          game_(Services{prefs_, ads_, web_}, setup.scenes),
          session_(game_, setup.controls) {
        game_.random().reseed(1);
    }

    int run(std::ostream& err) {
        for (const Command& c : script_.commands) {
            try {
                perform(c);
            } catch (const Stop& s) {
                err << shown(script_.file) << ':' << c.line << ": " << s.message << '\n';
                return s.code;
            } catch (const std::exception& e) {
                err << shown(script_.file) << ':' << c.line << ": the game failed: " << e.what() << '\n';
                return kBadInput;
            }
        }
        return kAllHeld;
    }

private:
    void perform(const Command& c) {
        switch (c.op) {
        case Op::Seed: game_.random().reseed(c.seed); break;
        case Op::Pref: game_.prefs().set(c.name, static_cast<std::int32_t>(c.number)); break;
        case Op::Start: game_.loadScene(setup_.startScene); break;
        case Op::Load: game_.loadScene(c.name); break;
        case Op::Frames: frames(c.number); break;
        case Op::Press: {
            Object& o = object(c);
            game_.input().press(screenOf(o), o.id());
            break;
        }
        case Op::Release: game_.input().release(screenOf(object(c))); break;
        case Op::Tap: {
            Object& o = object(c);
            // The release goes where the press went, even if the press made the object go.
            const Vec2 at = screenOf(o);
            game_.input().press(at, o.id());
            frames(1);
            game_.input().release(at);
            frames(1);
            break;
        }
        case Op::Drag: {
            Object& o = object(c);
            // The pointer stays on the same world point while the camera moves (a shake).
            const Vec3 world{*c.v[0], *c.v[1], 0};
            game_.input().press(game_.worldToScreen(world), o.id());
            for (std::int64_t i = 0; i < c.number; ++i) {
                if (i > 0) game_.input().move(game_.worldToScreen(world));
                frame();
            }
            game_.input().release(game_.worldToScreen(world));
            frames(1);
            break;
        }
        case Op::Set: assign(c); break;
        case Op::Move: {
            Object& o = object(c);
            o.setPosition({*c.v[0], *c.v[1], c.v[2] ? *c.v[2] : o.position().z});
            break;
        }
        case Op::Scale: object(c).setLocalScale({*c.v[0], *c.v[1], *c.v[2]}); break;
        case Op::Spawn: game_.instantiate(templateOf(c), {*c.v[0], *c.v[1], 0}); break;
        case Op::AdsSupported: ads_.setSupported(c.yes); break;
        case Op::AdsReady: ads_.setReady(c.name, c.yes); break;
        case Op::AdsResult: ads_.setResult(static_cast<ShowResult>(c.number)); break;
        case Op::Screenshot: screenshot(c); break;
        case Op::Viewport: session_.setViewport(static_cast<int>(*c.v[0]), static_cast<int>(*c.v[1])); break;
        case Op::PointerDown: session_.pointerDown({*c.v[0], *c.v[1]}); break;
        case Op::PointerMove: session_.pointerMove({*c.v[0], *c.v[1]}); break;
        case Op::PointerUp: session_.pointerUp({*c.v[0], *c.v[1]}); break;
        case Op::KeyPress: {
            HardKey k{};
            keyByName(c.name, k);
            session_.key(k);
            break;
        }
        case Op::Background: session_.background(); break;
        case Op::Foreground: session_.foreground(); break;
        case Op::Unfocus: session_.focusLost(); break;
        case Op::Haptics: game_.feel().canVibrate = c.yes; break;
        case Op::KeyDown: session_.keyDown(c.name); break;
        case Op::KeyUp: session_.keyUp(c.name); break;
        case Op::Pad: {
            PadButton b{};
            padByName(c.name, b);
            session_.pad(b);
            break;
        }
        case Op::Stick: session_.stick({*c.v[0], *c.v[1]}); break;
        case Op::PrintPrefs: printPrefs(c); break;
        case Op::PrintFields: printFields(c); break;
        case Op::PrintObjects: printObjects(c); break;
        default: expect(c); break;
        }
    }

    void frames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) frame();
    }

    void frame() {
        // Away or under the cover no frame runs, and there is nothing to watch.
        const bool runs = session_.running();
        session_.frame();
        if (!runs || !watch_) return;
        if (std::string problem = watch_(game_); !problem.empty()) throw Stop{kExpectationFailed, std::move(problem)};
    }

    void screenshot(const Command& c) {
        if (!photographer_) throw Stop{kBadInput, "screenshots need the window's painter, which this build has not"};
        needScene();
        std::string error;
        picture_ = Picture{};
        if (!photographer_(session_, c.name, static_cast<int>(*c.v[0]), static_cast<int>(*c.v[1]), picture_, error))
            throw Stop{kBadInput, "cannot take the screenshot " + shown(c.name) + ": " + shown(error)};
    }

    void expectPixel(const Command& c) {
        if (picture_.rgba.empty()) throw Stop{kBadInput, "no screenshot taken yet"};
        // View units on the picture's own letterboxed view.
        const Viewport v = letterbox(picture_.w, picture_.h);
        const float halfH = 5, halfW = halfH * Camera::kAspect;
        const float fx = v.x + (*c.v[0] / halfW + 1) / 2 * v.w, fy = v.y + (1 - *c.v[1] / halfH) / 2 * v.h;
        const int x = std::clamp(static_cast<int>(fx), 0, picture_.w - 1);
        const int y = std::clamp(static_cast<int>(fy), 0, picture_.h - 1);
        const std::uint8_t* p = &picture_.rgba[(static_cast<std::size_t>(y) * picture_.w + x) * 4];
        const int want[3] = {static_cast<int>(c.number >> 16) & 255, static_cast<int>(c.number >> 8) & 255,
                             static_cast<int>(c.number) & 255};
        bool held = true;
        for (int i = 0; i < 3; ++i) held = held && std::abs(p[i] - want[i]) <= c.tolerance;
        check(held, c.expected,
              "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ") at pixel (" +
                  std::to_string(x) + ", " + std::to_string(y) + ")");
    }

    void expectApart(const Command& c) {
        if (picture_.rgba.empty()) throw Stop{kBadInput, "no screenshot taken yet"};
        const auto clash = firstClash(picture_.boxes);
        check(!clash, c.expected,
              clash ? describe(picture_.boxes[clash->first]) + " meets " + describe(picture_.boxes[clash->second]) : "");
    }

    void needScene() const {
        if (game_.sceneName().empty()) throw Stop{kBadInput, "no scene loaded"};
    }

    Object& object(const Command& c) const {
        needScene();
        Object* o = game_.findByName(c.name);
        if (!o) throw Stop{kBadInput, "unknown object " + quote(c.name) + " in scene " + game_.sceneName()};
        return *o;
    }

    TemplateId templateOf(const Command& c) const {
        needScene();
        const TemplateId t = game_.findTemplate(c.name);
        if (!t) throw Stop{kBadInput, "unknown template " + quote(c.name) + " in scene " + game_.sceneName()};
        return t;
    }

    Vec2 screenOf(const Object& o) const {
        const Vec3 p = o.position();
        return o.space() == Space::World ? game_.worldToScreen(p) : game_.viewToScreen({p.x, p.y});
    }

    std::string nameOf(Ref r) const {
        const Object* o = game_.find(r);
        return o && !o->destroyed() ? o->name() : "null";
    }

    void assign(const Command& c) {
        std::visit(Overloaded{
                       [&](bool* p) { *p = std::get<bool>(c.value); },
                       [&](std::int32_t* p) { *p = std::get<std::int32_t>(c.value); },
                       [&](float* p) { *p = std::get<float>(c.value); },
                       [&](Color* p) { *p = std::get<Color>(c.value); },
                       [&](Ref*) { throw Stop{kBadInput, c.field->name + " is a handle; it cannot be set"}; },
                   },
                   c.field->ptr);
    }

    static void check(bool held, const std::string& expected, const std::string& got) {
        if (!held) throw Stop{kExpectationFailed, "expected " + expected + ", got " + got};
    }
    static void check(const Command& c, std::int64_t got) {
        check(c.range.contains(got), c.expected, std::to_string(got));
    }

    void expect(const Command& c) {
        switch (c.op) {
        case Op::ExpectScene: {
            const std::string& s = game_.sceneName();
            check(s == c.name, c.expected, s.empty() ? "no scene" : s);
            break;
        }
        case Op::ExpectPref: check(c, game_.prefs().get(c.name)); break;
        case Op::ExpectField: expectField(c); break;
        case Op::ExpectText: {
            Object& o = object(c);
            const TextElement* t = o.text();
            if (!t) throw Stop{kBadInput, c.name + " has no text element"};
            check(t->text() == c.extra, "text of " + c.name + " " + quote(c.extra), quote(t->text()));
            break;
        }
        case Op::ExpectShown:
        case Op::ExpectHidden: {
            const bool want = c.op == Op::ExpectShown;
            const bool shown = object(c).shown();
            check(shown == want, c.name + (want ? " shown" : " hidden"), shown ? "shown" : "hidden");
            break;
        }
        case Op::ExpectPos: {
            const Vec3 p = object(c).position();
            const bool held =
                (!c.v[0] || near(p.x, *c.v[0], c.tolerance)) && (!c.v[1] || near(p.y, *c.v[1], c.tolerance));
            check(held, "pos of " + c.name + " " + axes(c.v.data(), 2) + " within " + num(c.tolerance),
                  "(" + num(p.x) + ", " + num(p.y) + ")");
            break;
        }
        case Op::ExpectScale: {
            const Vec3 s = object(c).localScale();
            const float got[3] = {s.x, s.y, s.z};
            bool held = true;
            for (int i = 0; i < 3; ++i) held = held && (!c.v[i] || near(got[i], *c.v[i], c.tolerance));
            check(held, "scale of " + c.name + " " + axes(c.v.data(), 3), text(s));
            break;
        }
        case Op::ExpectColor: {
            Object& o = object(c);
            Color got;
            if (const Renderer* r = o.renderer()) got = r->color();
            else if (const TextElement* t = o.text()) got = t->color();
            else throw Stop{kBadInput, c.name + " has no renderer or text element"};
            const float g[4] = {got.r, got.g, got.b, got.a};
            bool held = true;
            for (int i = 0; i < 4; ++i) held = held && near(g[i], *c.v[i], c.tolerance);
            check(held, "color of " + c.name + " " + axes(c.v.data(), 4) + " within " + num(c.tolerance), text(got));
            break;
        }
        case Op::ExpectParam: {
            Object& o = object(c);
            const Animator* a = o.animator();
            if (!a) throw Stop{kBadInput, c.name + " has no animator"};
            const std::int32_t v = a->getInteger(c.extra);
            check(c.range.contains(v), "param " + c.extra + " of " + c.name + " " + rangeText(c), std::to_string(v));
            break;
        }
        case Op::ExpectEmitted: {
            Object& o = object(c);
            const ParticleEffect* fx = o.particles();
            if (!fx) throw Stop{kBadInput, c.name + " has no particle effect"};
            check(c.range.contains(fx->emitted()), "emitted of " + c.name + " " + rangeText(c),
                  std::to_string(fx->emitted()));
            break;
        }
        case Op::ExpectTimescale:
            check(near(game_.timeScale(), *c.v[0], 1e-4f), c.expected, num(game_.timeScale()));
            break;
        case Op::ExpectAdverts: check(c, ads_.shown(c.name)); break;
        case Op::ExpectOpened: {
            const auto& opened = web_.opened();
            std::string got;
            bool held = false;
            for (const auto& url : opened) {
                held = held || url == c.name;
                got += (got.empty() ? "" : ", ") + quote(url);
            }
            check(held, "opened " + quote(c.name), got.empty() ? "nothing" : got);
            break;
        }
        case Op::ExpectSpawned:
            templateOf(c);
            check(c, game_.spawned(c.name));
            break;
        case Op::ExpectLive:
            templateOf(c);
            check(c, game_.live(c.name));
            break;
        case Op::ExpectCue: check(c, game_.cues().count(c.name)); break;
        case Op::ExpectVibration: check(c, game_.feel().pulses()); break;
        case Op::ExpectMusic: {
            const std::string m = session_.music();
            const bool held = c.name == "none"    ? m.empty()
                              : c.name == "level" ? m.rfind("level", 0) == 0
                                                  : m == c.name;
            check(held, c.expected, m.empty() ? "none" : m);
            break;
        }
        case Op::ExpectAbsent: {
            const bool absent = !game_.prefs().has(c.name);
            check(absent, c.expected, absent ? "absent" : std::to_string(game_.prefs().get(c.name)));
            break;
        }
        case Op::ExpectPixel: expectPixel(c); break;
        case Op::ExpectApart: expectApart(c); break;
        default: break;
        }
    }

    static std::string rangeText(const Command& c) {
        return c.range.lo == c.range.hi ? std::to_string(c.range.lo)
                                        : std::to_string(c.range.lo) + ".." + std::to_string(c.range.hi);
    }

    void expectField(const Command& c) {
        bool held = false;
        std::string got;
        std::visit(Overloaded{
                       [&](bool* p) {
                           held = *p == std::get<bool>(c.value);
                           got = *p ? "true" : "false";
                       },
                       [&](std::int32_t* p) {
                           held = c.range.contains(*p);
                           got = std::to_string(*p);
                       },
                       [&](float* p) {
                           held = near(*p, std::get<float>(c.value), 1e-4f);
                           got = num(*p);
                       },
                       [&](Color* p) {
                           const Color& w = std::get<Color>(c.value);
                           held = near(p->r, w.r, 1e-4f) && near(p->g, w.g, 1e-4f) && near(p->b, w.b, 1e-4f) &&
                                  near(p->a, w.a, 1e-4f);
                           got = text(*p);
                       },
                       [&](Ref* p) {
                           got = nameOf(*p);
                           held = got == std::get<std::string>(c.value);
                       },
                   },
                   c.field->ptr);
        check(held, c.expected, got);
    }

    void header(const Command& c, const std::string& what) const {
        out_ << script_.file << ':' << c.line << ": " << what << '\n';
    }

    void printPrefs(const Command& c) const {
        header(c, "prefs");
        for (const auto& [key, value] : prefs_.all()) out_ << "  " << key << ' ' << value << '\n';
    }

    void printFields(const Command& c) const {
        header(c, "fields");
        for (const Field& f : fields_) out_ << "  " << f.name << ' ' << fieldText(f, &game_) << '\n';
    }

    void printObjects(const Command& c) const {
        header(c, "objects of " + (game_.sceneName().empty() ? std::string("no scene") : game_.sceneName()));
        for (Object* o : game_.objects()) {
            if (o->destroyed()) continue;
            out_ << "  " << (o->name().empty() ? "(unnamed)" : o->name())
                 << " tag=" << (o->tag().empty() ? "-" : o->tag()) << ' ' << (o->shown() ? "shown" : "hidden")
                 << " pos=" << text(o->position()) << " scripts=" << o->scripts().size();
            if (const TextElement* t = o->text()) out_ << " text=" << quote(t->text());
            out_ << '\n';
        }
    }

    const Script& script_;
    std::ostream& out_;
    const GameSetup& setup_;
    const std::vector<Field>& fields_;
    const Photographer& photographer_;
    FrameWatch watch_;
    Prefs& prefs_;
    ScriptedAds ads_;
    RecordingWeb web_;
    Game game_;
    Session session_;
    Picture picture_;
};

// Puts every class-wide field back as it was when the run began, before each
// script and once more when the run ends.
struct FieldsAtStart {
    FieldSnapshot values;
    ~FieldsAtStart() { values.restore(); }
};

constexpr const char* kUsage = "usage: bombcube --headless [--store FILE] SCRIPT...";

// A script is a small text file: anything else (a device, a pipe, a folder, a
// file of many megabytes that is not a recording) is refused before it is read.
constexpr std::uintmax_t kMaxScriptBytes = 4u << 20;

std::optional<std::string> readFile(const std::string& file, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (std::filesystem::is_directory(status)) {
        error = "is a directory";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Read at most one byte past the limit: the size seen above may have grown.
    // A recording of a long session is larger, and as long as the game makes it.
    std::string text;
    auto readUpTo = [&](std::uintmax_t limit) {
        // In steps, so that memory follows the file's size rather than the limit.
        constexpr std::size_t kStep = 1u << 20;
        while (in && text.size() <= limit) {
            const std::size_t had = text.size();
            text.resize(had + std::min<std::size_t>(kStep, static_cast<std::size_t>(limit) + 1 - had));
            in.read(text.data() + had, static_cast<std::streamsize>(text.size() - had));
            text.resize(had + static_cast<std::size_t>(in.gcount()));
        }
        return !in.bad();
    };
    bool read = readUpTo(kMaxScriptBytes);
    std::uintmax_t limit = kMaxScriptBytes;
    if (read && text.size() > kMaxScriptBytes && isRecordingHeader(std::string_view(text).substr(0, text.find('\n')))) {
        limit = kMaxRecordingBytes;
        read = readUpTo(limit);
    }
    if (!read) {
        error = "cannot be read";
        return std::nullopt;
    }
    if (text.size() > limit) {
        error = "is larger than " + std::to_string(limit >> 20) + " MB; " +
                (limit == kMaxScriptBytes ? "a script is a small text file" : "a recording is at most that");
        return std::nullopt;
    }
    return text;
}

}  // namespace

int run(const GameSetup& setup, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        Photographer photographer, FrameWatchMaker watch) {
    std::optional<std::filesystem::path> store;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--store") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "bombcube: --store needs a FILE\n" << kUsage << '\n';
                return kBadInput;
            }
            if (store) {
                err << "bombcube: --store given twice\n" << kUsage << '\n';
                return kBadInput;
            }
            store = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            err << "bombcube: unknown option " << shown(a) << '\n' << kUsage << '\n';
            return kBadInput;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        err << "bombcube: no script given\n" << kUsage << '\n';
        return kBadInput;
    }

    FieldsAtStart start{FieldSnapshot(setup.fields)};  // before any game exists
    Vocabulary vocabulary;
    for (const SceneDef& s : setup.scenes) vocabulary.scenes.push_back(s.name);
    vocabulary.keys = setup.keys;
    for (const char* k : Feel::kKeys) vocabulary.keys.push_back(k);
    vocabulary.fields = &setup.fields;

    // Every script is read before any runs.
    std::vector<Script> scripts;
    for (const std::string& file : files) {
        std::string error;
        const auto content = readFile(file, error);
        if (!content) {
            err << shown(file) << ": " << error << '\n';
            return kBadInput;
        }
        Parsed parsed = parseScript(file, *content, vocabulary);
        if (!parsed.error.empty()) {
            err << parsed.error << '\n';
            return kBadInput;
        }
        scripts.push_back(std::move(parsed.script));
    }

    for (const Script& script : scripts) {
        start.values.restore();
        // The store outlives the game, which may still write to it as it goes.
        std::unique_ptr<Prefs> prefs;
        try {
            prefs = openStore(setup, store, err);
        } catch (const RefusedStore& e) {
            err << "bombcube: not using --store: " << e.what() << '\n';
            return kBadInput;
        } catch (const std::exception& e) {
            err << "bombcube: cannot open the store " << shown(store->string()) << ": " << e.what() << '\n';
            return kBadInput;
        }
        const int code = Runner(setup, script, *prefs, out, photographer, watch ? watch() : FrameWatch{}).run(err);
        // The store says in one line what it lost.
        if (!prefs->finish()) return kNotSaved;
        if (code != kAllHeld) return code;
    }
    return kAllHeld;
}

}  // namespace host::headless
