// The driver's commands, one entry each: its words, the arguments it takes,
// its line of help, how its arguments are read and what it does. The parser,
// the driver and `--headless --help` are all made from this table, so a new
// command is one more entry here (and a script under tests/scripts/driver/).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/escape.h"
#include "host/headless/command.h"

namespace host::headless {
namespace {

// Readers shared by several commands.
void readObject(const Args& a, Command& c) { c.name = a[0]; }
// The name is kept as text and looked up when the command runs. Args does not check an index, so
// an entry using this reader needs a lo of at least 2.
void readObjectRange(const Args& a, Command& c) {
    c.name = a[0];
    c.range = a.range(1);
}
// Sets both v[0] and v[1]. The runners paired with it dereference the two without testing them, so
// a reader that left one unset could not take its place.
void readPoint(const Args& a, Command& c) {
    c.v[0] = a.number(0);
    c.v[1] = a.number(1);
}
void readFrames(const Args& a, Command& c) { c.number = a.frameCount(0); }
// The name itself is stored, because the session's keyDown and keyUp take it as text. The "key"
// command differs: it turns its word into a HardKey and stores that in number.
void readPlayKey(const Args& a, Command& c) {
    c.name = a[0];
    if (!isPlayKey(c.name))
        throw Malformed{"unknown key name " + a.quoted(0) + ", expected Left, Right, Up, Down, A, D, W, S, Space or Enter"};
}
// Shared by "frames" and "seconds", whose readers both leave a frame count in number. For example,
// 0.51 seconds is 30.6 frames and is read as 31.
void runFrames(Play& p, const Command& c) { p.frames(c.number); }

// The picture belongs to one script's Play, so a screenshot taken by an earlier script does not
// satisfy this one.
void needScreenshot(const Play& p) {
    if (p.picture.rgba.empty()) throw Stop{kBadInput, "no screenshot taken yet"};
}

// Turns a view point, with its origin at the centre and y pointing up, into a pixel of the last
// screenshot and compares red, green and blue there. The message gives the pixel found as well as
// its colour, so that a wrong position can be told from a wrong colour.
void expectPixel(Play& p, const Command& c) {
    needScreenshot(p);
    const Picture& pic = p.picture;
    // View units on the picture's own letterboxed view.
    const Viewport v = letterbox(pic.w, pic.h);
    const float halfH = 5, halfW = halfH * Camera::kAspect;
    // Each axis is first scaled to 0..1 across the view and then to the view's pixels; y is
    // flipped because picture rows run downwards. With a view 720 pixels high starting at row 0, Y
    // = 5 gives row 0, Y = 0 gives 360 and Y = -5 gives 720.
    const float fx = v.x + (*c.v[0] / halfW + 1) / 2 * v.w, fy = v.y + (1 - *c.v[1] / halfH) / 2 * v.h;
    // The right and bottom edges of the view can come out one past the last pixel, as 720 does in
    // a picture 720 high, which becomes 719. A point far outside is not refused: it reads the
    // nearest edge pixel of the whole picture, which may lie outside the letterboxed view.
    const int x = std::clamp(static_cast<int>(fx), 0, pic.w - 1);
    const int y = std::clamp(static_cast<int>(fy), 0, pic.h - 1);
    // Four bytes a pixel, rows from the top. The cast comes first so that the whole product is
    // worked out in size_t.
    const std::uint8_t* px = &pic.rgba[(static_cast<std::size_t>(y) * pic.w + x) * 4];
    // Undoes the packing of the command's reader: 16744448 is 0xFF8000, which gives 255, 128 and
    // 0.
    const int want[3] = {static_cast<int>(c.number >> 16) & 255, static_cast<int>(c.number >> 8) & 255,
                         static_cast<int>(c.number) & 255};
    bool held = true;
    // The tolerance applies to each channel separately, and alpha is not compared.
    for (int i = 0; i < 3; ++i) held = held && std::abs(px[i] - want[i]) <= c.tolerance;
    Play::check(held, c.expected,
                "(" + std::to_string(px[0]) + ", " + std::to_string(px[1]) + ", " + std::to_string(px[2]) +
                    ") at pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

void printObjects(Play& p, const Command& c) {
    const std::string& scene = p.game.sceneName();
    p.header(c, "objects of " + (scene.empty() ? std::string("no scene") : scene));
    for (Object* o : p.game.objects()) {
        // The list can still hold objects that have been destroyed; they are left out of the dump.
        if (o->destroyed()) continue;
        p.out << "  " << (o->name().empty() ? "(unnamed)" : o->name()) << " tag=" << (o->tag().empty() ? "-" : o->tag())
              << ' ' << (o->shown() ? "shown" : "hidden") << " pos=" << text(o->position())
              << " scripts=" << o->scripts().size();
        if (const TextElement* t = o->text()) p.out << " text=" << shownQuoted(t->text());
        p.out << '\n';
    }
}

// The words "expect music" accepts. Two of them are not compared as loop names: "level" stands for
// a prefix and "none" for an empty name, so a change here may need one in that command's runner
// too.
constexpr std::string_view kMusic[] = {"menu", "level", "level1", "level2", "level3", "level4", "boss", "none"};

// Short names for the two shapes of a table's function: a reader (A a, C c)
// fills the command from its arguments, a runner (P p, K c) plays it.
using A = const Args&;
using C = Command&;
using P = Play&;
using K = const Command&;

// The lambdas capture nothing, which lets them convert to plain function pointers in a constexpr
// table. Whatever a reader learns must therefore travel to the runner in the Command. All scripts
// are read before the first game is made, so a reader can check words against the vocabulary but
// not against a scene's objects or templates.
constexpr CommandDef kCommands[] = {
    {"seed", "N", 1, 1, "seed the random source",
     [](A a, C c) { c.seed = a.seed(0); }, [](P p, K c) { p.game.random().reseed(c.seed); }},
    {"pref", "KEY VALUE", 2, 2, "write a key into the store",
     [](A a, C c) {
         c.name = a.key(0);
         // Read as a 32-bit integer, so the runner's cast back from the wider number loses
         // nothing.
         c.number = a.integer(1);
     },
     [](P p, K c) { p.game.prefs().set(c.name, static_cast<std::int32_t>(c.number)); }},
    {"start", "", 0, 0, "open the start scene",
     nullptr, [](P p, K) { p.game.loadScene(p.setup.startScene); }},
    {"load", "SCENE", 1, 1, "request a scene load (it takes effect at the next frame)",
     [](A a, C c) { c.name = a.scene(0); }, [](P p, K c) { p.game.loadScene(c.name); }},
    {"frames", "N", 1, 1, "run N frames (at most 1000000 a command)", readFrames, runFrames},
    {"seconds", "S", 1, 1, "run ceil(S × 60) frames",
     [](A a, C c) { c.number = a.framesOf(0); }, runFrames},
    {"press", "OBJ", 1, 1, "a pointer press on an object, delivered next frame", readObject,
     [](P p, K c) {
         Object& o = p.object(c);
         p.game.input().press(p.screenOf(o), o.id());
     }},
    {"release", "OBJ", 1, 1, "a pointer release on an object, delivered next frame", readObject,
     [](P p, K c) { p.game.input().release(p.screenOf(p.object(c))); }},
    {"tap", "OBJ", 1, 1, "press, one frame, release, one frame", readObject,
     [](P p, K c) {
         Object& o = p.object(c);
         // The release goes where the press went, even if the press made the object go.
         const Vec2 at = p.screenOf(o);
         p.game.input().press(at, o.id());
         // This frame separates the two events, so the game sees the press before the release is
         // queued. The object is not looked up again afterwards, whereas a separate "release"
         // command would stop the script if the object had gone.
         p.frames(1);
         p.game.input().release(at);
         p.frames(1);
     }},
    {"drag", "OBJ X Y [N]", 3, 4, "press OBJ with the pointer at world (X, Y), N frames held, release, one frame",
     [](A a, C c) {
         c.name = a[0];
         c.v[0] = a.number(1);
         c.v[1] = a.number(2);
         // One held frame when N is left out.
         c.number = 1;
         if (a.size() > 3) {
             c.number = a.frameCount(3);
             if (c.number < 1) throw Malformed{"a drag lasts at least 1 frame: " + a.quoted(3)};
         }
     },
     [](P p, K c) {
         Object& o = p.object(c);
         // The pointer stays on the same world point while the camera moves (a shake).
         const Vec3 world{*c.v[0], *c.v[1], 0};
         // The press names the object by its id but puts the pointer at (X, Y), which need not be
         // where the object is.
         p.game.input().press(p.game.worldToScreen(world), o.id());
         for (std::int64_t i = 0; i < c.number; ++i) {
             // The press has already placed the pointer for the first frame, so moves start with
             // the second. N = 3 runs press, frame, move, frame, move, frame, release, frame: four
             // frames in all.
             if (i > 0) p.game.input().move(p.game.worldToScreen(world));
             p.frame();
         }
         // Worked out anew, since the last held frame may have moved the camera.
         p.game.input().release(p.game.worldToScreen(world));
         p.frames(1);
     }},
    {"set", "FIELD VALUE", 2, 5, "assign a class-wide field (a colour takes four numbers)",
     [](A a, C c) { a.fieldValue(c, a.field(0), 1, false); }, [](P, K c) { setField(c); }},
    {"move", "OBJ X Y [Z]", 3, 4, "place an object at a world position",
     [](A a, C c) {
         c.name = a[0];
         // v[2] stays unset when Z is left out, and the runner then keeps the object's own z.
         for (std::size_t i = 1; i < a.size(); ++i) c.v[i - 1] = a.number(i);
     },
     [](P p, K c) {
         Object& o = p.object(c);
         o.setPosition({*c.v[0], *c.v[1], c.v[2] ? *c.v[2] : o.position().z});
     }},
    {"scale", "OBJ X Y Z", 4, 4, "set an object's local scale",
     [](A a, C c) {
         c.name = a[0];
         for (std::size_t i = 1; i < 4; ++i) c.v[i - 1] = a.number(i);
     },
     [](P p, K c) { p.object(c).setLocalScale({*c.v[0], *c.v[1], *c.v[2]}); }},
    {"spawn", "TEMPLATE X Y", 3, 3, "instantiate a template of the current scene",
     [](A a, C c) {
         // Not checked here, because templates belong to a scene; templateOf stops the script at
         // run time if the current scene has none of that name.
         c.name = a[0];
         c.v[0] = a.number(1);
         c.v[1] = a.number(2);
     },
     [](P p, K c) { p.game.instantiate(p.templateOf(c), {*c.v[0], *c.v[1], 0}); }},
    {"ads supported", "", 0, 0, "what is-supported answers (the default)",
     nullptr, [](P p, K) { p.ads.setSupported(true); }},
    {"ads unsupported", "", 0, 0, "what is-supported answers",
     nullptr, [](P p, K) { p.ads.setSupported(false); }},
    {"ads ready", "PLACEMENT yes|no", 2, 2, "what is-ready answers once initialised",
     [](A a, C c) {
         // The placement is taken as written, so a misspelt one is not refused here.
         c.name = a[0];
         if (a[1] != "yes" && a[1] != "no") throw Malformed{"ads ready takes yes or no, not " + a.quoted(1)};
         c.yes = a[1] == "yes";
     },
     [](P p, K c) { p.ads.setReady(c.name, c.yes); }},
    {"ads result", "0|1|2", 1, 1, "the finish result of adverts shown from now on",
     [](A a, C c) {
         c.number = a.integer(0);
         // The range is checked before the runner casts the number to ShowResult.
         if (c.number < 0 || c.number > 2) throw Malformed{"an advert result is 0, 1 or 2, not " + a.quoted(0)};
     },
     [](P p, K c) { p.ads.setResult(static_cast<ShowResult>(c.number)); }},
    {"screenshot", "FILE.png [W H]", 1, 3, "the current frame drawn by the window's painter (default 1280 720)",
     [](A a, C c) {
         // The entry's limits of 1 to 3 words also let through a width without a height, so that
         // case is refused here.
         if (a.size() == 2) throw Malformed{"a screenshot's size is W and H: both or neither"};
         c.name = a[0];
         // Five characters is the shortest name with something before the ending: "a.png" passes
         // and ".png" does not. Testing the length first also keeps the subtraction from wrapping
         // below zero. The ending must be in lower case.
         if (c.name.size() < 5 || c.name.substr(c.name.size() - 4) != ".png")
             throw Malformed{"a screenshot is a .png file, not " + a.quoted(0)};
         // Sizes travel as floats in v. A side is at most 8192, which a float holds exactly, so
         // the runner's cast back to int gives the same number.
         c.v[0] = a.size() == 3 ? static_cast<float>(a.side(1)) : 1280;
         c.v[1] = a.size() == 3 ? static_cast<float>(a.side(2)) : 720;
     },
     [](P p, K c) {
         if (!p.photographer) throw Stop{kBadInput, "screenshots need the window's painter, which this build has not"};
         p.needScene();
         std::string error;
         // Emptied first, so that no pixels or boxes of the previous screenshot can be mistaken
         // for this one's.
         p.picture = Picture{};
         if (!p.photographer(p.session, c.name, static_cast<int>(*c.v[0]), static_cast<int>(*c.v[1]), p.picture,
                             error))
             throw Stop{kBadInput, "cannot take the screenshot " + shown(c.name) + ": " + shown(error)};
     }},
    {"viewport", "W H", 2, 2, "the window's drawable size in pixels",
     [](A a, C c) {
         c.v[0] = static_cast<float>(a.side(0));
         c.v[1] = static_cast<float>(a.side(1));
     },
     [](P p, K c) { p.session.setViewport(static_cast<int>(*c.v[0]), static_cast<int>(*c.v[1])); }},
    {"pointer down", "X Y", 2, 2, "the raw pointer in screen pixels, delivered next frame",
     readPoint, [](P p, K c) { p.session.pointerDown({*c.v[0], *c.v[1]}); }},
    {"pointer move", "X Y", 2, 2, "the raw pointer moves, in screen pixels",
     readPoint, [](P p, K c) { p.session.pointerMove({*c.v[0], *c.v[1]}); }},
    {"pointer up", "X Y", 2, 2, "the raw pointer lifts, in screen pixels",
     readPoint, [](P p, K c) { p.session.pointerUp({*c.v[0], *c.v[1]}); }},
    {"key", "Escape|back|M|F11", 1, 1, "a key as the window delivers it",
     [](A a, C c) {
         HardKey k{};
         if (!keyByName(a[0], k))
             throw Malformed{"unknown key name " + a.quoted(0) + ", expected Escape, back, M or F11"};
         // The enum value travels in number and is cast back by the runner; "pad" does the same
         // with its button.
         c.number = static_cast<std::int64_t>(k);
     },
     [](P p, K c) { p.session.key(static_cast<HardKey>(c.number)); }},
    {"key down", "NAME", 1, 1, "a steering or tap key held: Left Right Up Down A D W S Space Enter",
     readPlayKey, [](P p, K c) { p.session.keyDown(c.name); }},
    {"key up", "NAME", 1, 1, "a steering or tap key let go",
     readPlayKey, [](P p, K c) { p.session.keyUp(c.name); }},
    {"pad", "A|B|Start|Back", 1, 1, "a game controller's button",
     [](A a, C c) {
         PadButton b{};
         if (!padByName(a[0], b))
             throw Malformed{"unknown pad button " + a.quoted(0) + ", expected A, B, Start or Back"};
         c.number = static_cast<std::int64_t>(b);
     },
     [](P p, K c) { p.session.pad(static_cast<PadButton>(c.number)); }},
    {"stick", "X Y", 2, 2, "the controller's left stick, each axis -1 to 1 (y up)",
     [](A a, C c) {
         readPoint(a, c);
         // number() accepts finite values only, so a NaN, which would pass both comparisons,
         // cannot get this far.
         if (std::fabs(*c.v[0]) > 1 || std::fabs(*c.v[1]) > 1)
             throw Malformed{"a stick's axes are from -1 to 1: " + a.quoted(0) + " " + a.quoted(1)};
     },
     [](P p, K c) { p.session.stick({*c.v[0], *c.v[1]}); }},
    {"background", "", 0, 0, "the game goes to the background", nullptr, [](P p, K) { p.session.background(); }},
    {"foreground", "", 0, 0, "the game comes back from the background",
     nullptr, [](P p, K) { p.session.foreground(); }},
    {"unfocus", "", 0, 0, "the window loses the focus without going to the background",
     nullptr, [](P p, K) { p.session.focusLost(); }},
    {"haptics", "yes|no", 1, 1, "whether the device can vibrate (no at the start)",
     [](A a, C c) { c.yes = a.yesNo(0); }, [](P p, K c) { p.game.feel().canVibrate = c.yes; }},
    {"print prefs", "", 0, 0, "dump the store to stdout", nullptr,
     [](P p, K c) {
         p.header(c, "prefs");
         for (const auto& [key, value] : p.prefs.all()) p.out << "  " << key << ' ' << value << '\n';
     }},
    {"print fields", "", 0, 0, "dump the class-wide fields to stdout", nullptr,
     [](P p, K c) {
         p.header(c, "fields");
         for (const Field& f : p.setup.fields) p.out << "  " << f.name << ' ' << fieldText(f, &p.game) << '\n';
     }},
    {"print objects", "", 0, 0, "dump the current scene's objects to stdout", nullptr, printObjects},

    {"expect scene", "NAME", 1, 1, "the current scene",
     [](A a, C c) { c.name = a.scene(0); },
     [](P p, K c) {
         // A load takes effect at the next frame, so an expectation placed straight after "load"
         // or "start" still sees the scene from before.
         const std::string& s = p.game.sceneName();
         Play::check(s == c.name, c.expected, s.empty() ? "no scene" : s);
     }},
    {"expect pref", "KEY VALUE", 2, 2, "a stored value",
     [](A a, C c) {
         c.name = a.key(0);
         c.range = a.range(1);
     },
     [](P p, K c) { Play::check(c, p.game.prefs().get(c.name)); }},
    {"expect absent", "KEY", 1, 1, "the store holds no value for the key",
     [](A a, C c) { c.name = a.key(0); },
     [](P p, K c) {
         // has() decides; the value is fetched only for the message when the key turns out to be
         // there.
         const bool absent = !p.game.prefs().has(c.name);
         Play::check(absent, c.expected, absent ? "absent" : std::to_string(p.game.prefs().get(c.name)));
     }},
    {"expect field", "FIELD VALUE", 2, 5, "a class-wide field (floats within 1e-4)",
     [](A a, C c) { a.fieldValue(c, a.field(0), 1, true); },
     [](P p, K c) {
         std::string got;
         const bool held = fieldHolds(p.game, c, got);
         Play::check(held, c.expected, got);
     }},
    {"expect text", "OBJ \"TEXT\"", 2, 2, "a text element's string",
     [](A a, C c) {
         c.name = a[0];
         c.extra = a[1];
     },
     [](P p, K c) {
         const TextElement* t = p.object(c).text();
         // A missing element is bad input rather than a failed expectation: the script asked
         // something this object cannot answer. The colour, animator and particle expectations
         // make the same distinction.
         if (!t) throw Stop{kBadInput, c.name + " has no text element"};
         // The whole string must be equal; a part of it is not enough.
         Play::check(t->text() == c.extra, "text of " + c.name + " " + shownQuoted(c.extra), shownQuoted(t->text()));
     }},
    {"expect shown", "OBJ", 1, 1, "the object is shown", readObject,
     [](P p, K c) {
         const bool shown = p.object(c).shown();
         Play::check(shown, c.name + " shown", shown ? "shown" : "hidden");
     }},
    {"expect hidden", "OBJ", 1, 1, "the object is hidden", readObject,
     [](P p, K c) {
         // The object must still exist, since object() stops the script otherwise. A destroyed
         // object therefore does not count as hidden.
         const bool shown = p.object(c).shown();
         Play::check(!shown, c.name + " hidden", shown ? "shown" : "hidden");
     }},
    {"expect pos", "OBJ X Y [TOL]", 3, 4, "world position, each axis within TOL (0.001; * skips an axis)",
     [](A a, C c) {
         c.name = a[0];
         c.v[0] = a.axis(1);
         c.v[1] = a.axis(2);
         c.tolerance = a.size() > 3 ? a.tolerance(3) : 0.001f;
     },
     [](P p, K c) {
         const Vec3 at = p.object(c).position();
         // An axis written as * has no value and passes. With "1 *" and the default tolerance, a
         // position of (1.0005, 7) holds and (1.002, 7) does not.
         const bool held =
             (!c.v[0] || near(at.x, *c.v[0], c.tolerance)) && (!c.v[1] || near(at.y, *c.v[1], c.tolerance));
         Play::check(held, "pos of " + c.name + " " + axes(c.v.data(), 2) + " within " + num(c.tolerance),
                     "(" + num(at.x) + ", " + num(at.y) + ")");
     }},
    {"expect scale", "OBJ X Y [Z]", 3, 4, "local scale (* skips an axis)",
     [](A a, C c) {
         c.name = a[0];
         // Leaving Z out has the same effect as writing *: v[2] stays unset and that axis is not
         // compared.
         for (std::size_t i = 1; i < a.size(); ++i) c.v[i - 1] = a.axis(i);
         c.tolerance = 1e-4f;
     },
     [](P p, K c) {
         const Vec3 s = p.object(c).localScale();
         const float got[3] = {s.x, s.y, s.z};
         bool held = true;
         for (int i = 0; i < 3; ++i) held = held && (!c.v[i] || near(got[i], *c.v[i], c.tolerance));
         Play::check(held, "scale of " + c.name + " " + axes(c.v.data(), 3), text(s));
     }},
    {"expect color", "OBJ R G B A [TOL]", 5, 6, "the colour of its renderer or text element (TOL 0.002)",
     [](A a, C c) {
         c.name = a[0];
         // Read with number(), not axis(), so * is refused and the runner may dereference all four
         // values.
         for (std::size_t i = 1; i < 5; ++i) c.v[i - 1] = a.number(i);
         c.tolerance = a.size() > 5 ? a.tolerance(5) : 0.002f;
     },
     [](P p, K c) {
         Object& o = p.object(c);
         Color got;
         // Where an object has both, the renderer's colour is the one compared.
         if (const Renderer* r = o.renderer()) got = r->color();
         else if (const TextElement* t = o.text()) got = t->color();
         else throw Stop{kBadInput, c.name + " has no renderer or text element"};
         const float g[4] = {got.r, got.g, got.b, got.a};
         bool held = true;
         for (int i = 0; i < 4; ++i) held = held && near(g[i], *c.v[i], c.tolerance);
         Play::check(held, "color of " + c.name + " " + axes(c.v.data(), 4) + " within " + num(c.tolerance),
                     text(got));
     }},
    {"expect param", "OBJ NAME V", 3, 3, "an animator's integer parameter",
     [](A a, C c) {
         c.name = a[0];
         c.extra = a[1];
         c.range = a.range(2);
     },
     [](P p, K c) {
         const Animator* an = p.object(c).animator();
         if (!an) throw Stop{kBadInput, c.name + " has no animator"};
         const std::int32_t v = an->getInteger(c.extra);
         Play::check(c.range.contains(v), "param " + c.extra + " of " + c.name + " " + rangeText(c.range), std::to_string(v));
     }},
    {"expect emitted", "OBJ N", 2, 2, "particles its effect has emitted since the scene loaded", readObjectRange,
     [](P p, K c) {
         const ParticleEffect* fx = p.object(c).particles();
         if (!fx) throw Stop{kBadInput, c.name + " has no particle effect"};
         Play::check(c.range.contains(fx->emitted()), "emitted of " + c.name + " " + rangeText(c.range),
                     std::to_string(fx->emitted()));
     }},
    {"expect timescale", "V", 1, 1, "the time scale (within 1e-4)",
     [](A a, C c) { c.v[0] = a.number(0); },
     [](P p, K c) { Play::check(near(p.game.timeScale(), *c.v[0], 1e-4f), c.expected, num(p.game.timeScale())); }},
    {"expect adverts", "PLACEMENT N", 2, 2, "adverts shown for a placement so far", readObjectRange,
     [](P p, K c) { Play::check(c, p.ads.shown(c.name)); }},
    {"expect opened", "URL", 1, 1, "the address was opened", readObject,
     [](P p, K c) {
         std::string got;
         bool held = false;
         for (const auto& url : p.web.opened()) {
             // The loop goes on after a match, so that a failure can list all the addresses
             // opened.
             held = held || url == c.name;
             got += (got.empty() ? "" : ", ") + shownQuoted(url);
         }
         Play::check(held, "opened " + shownQuoted(c.name), got.empty() ? "nothing" : got);
     }},
    {"expect spawned", "TEMPLATE N", 2, 2, "copies of a template made since the scene loaded", readObjectRange,
     [](P p, K c) {
         // Called for its check alone: it stops the script if the scene has no such template.
         // Without it, a misspelt name expected 0 times could pass unnoticed.
         p.templateOf(c);
         Play::check(c, p.game.spawned(c.name));
     }},
    {"expect live", "TEMPLATE N", 2, 2, "copies of a template in the scene now", readObjectRange,
     [](P p, K c) {
         // The same check as in "expect spawned", and needed for the same reason.
         p.templateOf(c);
         Play::check(c, p.game.live(c.name));
     }},
    {"expect cue", "NAME N", 2, 2, "cues of that name posted since the scene loaded", readObjectRange,
     [](P p, K c) { Play::check(c, p.game.cues().count(c.name)); }},
    {"expect vibration", "N", 1, 1, "vibration pulses sent since the scene loaded",
     [](A a, C c) { c.range = a.range(0); }, [](P p, K c) { Play::check(c, p.game.feel().pulses()); }},
    {"expect music", "menu|level|level1..level4|boss|none", 1, 1, "the loop playing (level: any level's)",
     [](A a, C c) {
         if (std::find(std::begin(kMusic), std::end(kMusic), a[0]) == std::end(kMusic))
             throw Malformed{"music is menu, level, level1 to level4, boss or none, not " + a.quoted(0)};
         c.name = a[0];
     },
     [](P p, K c) {
         const std::string m = p.session.music();
         // With "level3" playing, both "level" and "level3" hold and "level2" does not. With
         // nothing playing, m is empty and only "none" holds.
         const bool held = c.name == "none" ? m.empty() : c.name == "level" ? m.rfind("level", 0) == 0 : m == c.name;
         Play::check(held, c.expected, m.empty() ? "none" : m);
     }},
    {"expect pixel", "X Y R G B [TOL]", 5, 6, "a pixel of the last screenshot at view (X, Y), channels 0 to 255",
     [](A a, C c) {
         readPoint(a, c);
         std::int32_t rgb[3];
         for (std::size_t i = 0; i < 3; ++i) {
             rgb[i] = a.integer(2 + i);
             // A value outside 0 to 255 would spill into its neighbour's bits when the three are
             // packed below.
             if (rgb[i] < 0 || rgb[i] > 255)
                 throw Malformed{"a colour channel is from 0 to 255, not " + a.quoted(2 + i)};
         }
         // One byte a channel, red highest: 255 128 0 becomes 0xFF8000, or 16744448. expectPixel
         // takes it apart again, so the two must change together.
         c.number = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
         c.tolerance = a.size() > 5 ? a.tolerance(5) : 3;
     },
     expectPixel},
    {"expect apart", "", 0, 0, "no two texts, buttons or bars of the last screenshot meet, but a text on its button",
     nullptr,
     [](P p, K c) {
         needScreenshot(p);
         const auto& boxes = p.picture.boxes;
         // Either nothing or the indexes of two boxes that meet. The message is built from them
         // only when there is a clash, since an empty result has nothing to dereference.
         const auto clash = firstClash(boxes);
         Play::check(!clash, c.expected,
                     clash ? describe(boxes[clash->first]) + " meets " + describe(boxes[clash->second]) : "");
     }},
};

// The families whose messages say more than their commands would (command.h).
constexpr Family kFamilies[] = {
    {"expect", "WHAT ...", "expectation", true},
    {"ads", "", "ads command"},
};

}  // namespace

// The span views an array that lives as long as the program, so a parsed Command can keep a
// pointer to its entry as its def.
std::span<const CommandDef> commandTable() { return kCommands; }
std::span<const Family> familyTable() { return kFamilies; }

}  // namespace host::headless
