#include "host/headless/parser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/escape.h"
#include "host/session.h"

namespace host::headless {

Words splitWords(std::string_view line) {
    Words out;
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                    continue;
                }
                word += c;
            }
            if (!closed) {
                out.error = "unterminated quote";
                return out;
            }
            if (i < line.size() && !blank(line[i])) {
                out.error = "a quoted word must end at a space";
                return out;
            }
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        out.words.push_back(std::move(word));
    }
    return out;
}

namespace {
// The whole word read by `read` (strtof or strtod), when it is a finite number.
template <class Read>
auto finiteNumber(const std::string& word, Read read) -> std::optional<decltype(read(nullptr, nullptr))> {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return std::nullopt;
    char* end = nullptr;
    const auto v = read(word.c_str(), &end);
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<float> parseFloat(const std::string& word) {
    // Straight to float: through a double, a decimal text could round twice.
    return finiteNumber(word, [](const char* text, char** end) { return std::strtof(text, end); });
}

std::optional<std::int32_t> parseInt(const std::string& word) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno == ERANGE) return std::nullopt;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<Range> parseRange(const std::string& word) {
    const std::size_t dots = word.find("..");
    if (dots == std::string::npos) {
        const auto v = parseInt(word);
        if (!v) return std::nullopt;
        return Range{*v, *v};
    }
    const auto lo = parseInt(word.substr(0, dots));
    const auto hi = parseInt(word.substr(dots + 2));
    if (!lo || !hi || *lo > *hi) return std::nullopt;
    return Range{*lo, *hi};
}

namespace {

// A malformed line; caught once per line and turned into "FILE:LINE: message".
struct Malformed {
    std::string message;
};

std::string quoted(const std::string& s) { return shownQuoted(s); }

std::string joined(const std::vector<std::string>& w, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i) {
        if (!s.empty()) s += ' ';
        const bool plain = !w[i].empty() && w[i].find_first_of(" \t\"\\#") == std::string::npos;
        s += plain ? shown(w[i]) : shownQuoted(w[i]);
    }
    return s;
}

class LineReader {
public:
    LineReader(const std::vector<std::string>& words, const Vocabulary& vocabulary)
        : w_(words), vocabulary_(vocabulary) {}

    Command read() {
        Command c;
        const std::string& head = w_[0];
        if (head == "seed") {
            args(1, 1, "seed N");
            c.op = Op::Seed;
            c.seed = seedNumber(w_[1]);
        } else if (head == "pref") {
            args(2, 2, "pref KEY VALUE");
            c.op = Op::Pref;
            c.name = key(w_[1]);
            c.number = integer(w_[2]);
        } else if (head == "start") {
            args(0, 0, "start");
            c.op = Op::Start;
        } else if (head == "load") {
            args(1, 1, "load SCENE");
            c.op = Op::Load;
            c.name = scene(w_[1]);
        } else if (head == "frames") {
            args(1, 1, "frames N");
            c.op = Op::Frames;
            c.number = frameCount(w_[1]);
        } else if (head == "seconds") {
            args(1, 1, "seconds S");
            c.op = Op::Frames;
            c.number = framesOf(w_[1]);
        } else if (head == "press" || head == "release" || head == "tap") {
            args(1, 1, head + " OBJ");
            c.op = head == "press" ? Op::Press : head == "release" ? Op::Release : Op::Tap;
            c.name = w_[1];
        } else if (head == "drag") {
            args(3, 4, "drag OBJ X Y [N]");
            c.op = Op::Drag;
            c.name = w_[1];
            c.v[0] = number(w_[2]);
            c.v[1] = number(w_[3]);
            c.number = 1;
            if (w_.size() > 4) {
                c.number = frameCount(w_[4]);
                if (c.number < 1) throw Malformed{"a drag lasts at least 1 frame: " + quoted(w_[4])};
            }
        } else if (head == "set") {
            readSet(c);
        } else if (head == "move") {
            args(3, 4, "move OBJ X Y [Z]");
            c.op = Op::Move;
            c.name = w_[1];
            for (std::size_t i = 2; i < w_.size(); ++i) c.v[i - 2] = number(w_[i]);
        } else if (head == "scale") {
            args(4, 4, "scale OBJ X Y Z");
            c.op = Op::Scale;
            c.name = w_[1];
            for (std::size_t i = 2; i < w_.size(); ++i) c.v[i - 2] = number(w_[i]);
        } else if (head == "spawn") {
            args(3, 3, "spawn TEMPLATE X Y");
            c.op = Op::Spawn;
            c.name = w_[1];
            c.v[0] = number(w_[2]);
            c.v[1] = number(w_[3]);
        } else if (head == "ads") {
            readAds(c);
        } else if (head == "screenshot") {
            args(1, 3, "screenshot FILE.png [W H]");
            if (w_.size() == 3) throw Malformed{"a screenshot's size is W and H: both or neither"};
            c.op = Op::Screenshot;
            c.name = w_[1];
            if (c.name.size() < 5 || c.name.substr(c.name.size() - 4) != ".png")
                throw Malformed{"a screenshot is a .png file, not " + quoted(c.name)};
            c.v[0] = 1280;
            c.v[1] = 720;
            if (w_.size() == 4) {
                c.v[0] = static_cast<float>(side(w_[2]));
                c.v[1] = static_cast<float>(side(w_[3]));
            }
        } else if (head == "viewport") {
            args(2, 2, "viewport W H");
            c.op = Op::Viewport;
            c.v[0] = static_cast<float>(side(w_[1]));
            c.v[1] = static_cast<float>(side(w_[2]));
        } else if (head == "pointer") {
            args(3, 3, "pointer down|move|up X Y");
            const std::string& what = w_[1];
            if (what == "down") c.op = Op::PointerDown;
            else if (what == "move") c.op = Op::PointerMove;
            else if (what == "up") c.op = Op::PointerUp;
            else throw Malformed{"pointer takes down, move or up, not " + quoted(what)};
            c.v[0] = number(w_[2]);
            c.v[1] = number(w_[3]);
        } else if (head == "key" && w_.size() == 3 && (w_[1] == "down" || w_[1] == "up")) {
            c.op = w_[1] == "down" ? Op::KeyDown : Op::KeyUp;
            c.name = w_[2];
            if (!host::isPlayKey(c.name))
                throw Malformed{"unknown key name " + quoted(c.name) +
                                ", expected Left, Right, Up, Down, A, D, W, S, Space or Enter"};
        } else if (head == "pad") {
            args(1, 1, "pad A|B|Start|Back");
            host::PadButton b;
            if (!host::padByName(w_[1], b)) throw Malformed{"unknown pad button " + quoted(w_[1]) + ", expected A, B, Start or Back"};
            c.op = Op::Pad;
            c.name = w_[1];
        } else if (head == "stick") {
            args(2, 2, "stick X Y");
            c.op = Op::Stick;
            c.v[0] = number(w_[1]);
            c.v[1] = number(w_[2]);
            if (std::fabs(*c.v[0]) > 1 || std::fabs(*c.v[1]) > 1)
                throw Malformed{"a stick's axes are from -1 to 1: " + quoted(w_[1]) + " " + quoted(w_[2])};
        } else if (head == "key") {
            args(1, 1, "key Escape|back|M|F11 | key down|up NAME");
            host::HardKey k;
            if (!host::keyByName(w_[1], k)) throw Malformed{"unknown key name " + quoted(w_[1]) + ", expected Escape, back, M or F11"};
            c.op = Op::KeyPress;
            c.name = w_[1];
        } else if (head == "background" || head == "foreground" || head == "unfocus") {
            args(0, 0, head);
            c.op = head == "background" ? Op::Background : head == "foreground" ? Op::Foreground : Op::Unfocus;
        } else if (head == "haptics") {
            args(1, 1, "haptics yes|no");
            c.op = Op::Haptics;
            c.yes = yesNo(w_[1]);
        } else if (head == "expect") {
            readExpect(c);
            c.expected = joined(w_, 1);
        } else if (head == "print") {
            args(1, 1, "print prefs|fields|objects");
            if (w_[1] == "prefs") c.op = Op::PrintPrefs;
            else if (w_[1] == "fields") c.op = Op::PrintFields;
            else if (w_[1] == "objects") c.op = Op::PrintObjects;
            else throw Malformed{"print takes prefs, fields or objects, not " + quoted(w_[1])};
        } else {
            throw Malformed{"unknown command " + quoted(head)};
        }
        return c;
    }

private:
    // Checks the count of words after the command word.
    void args(std::size_t lo, std::size_t hi, const std::string& usage) const { argsFrom(1, lo, hi, usage); }
    void argsFrom(std::size_t first, std::size_t lo, std::size_t hi, const std::string& usage) const {
        const std::size_t n = w_.size() - first;
        if (n < lo || n > hi)
            throw Malformed{(n < lo ? "missing arguments" : "too many arguments") + std::string(", expected: ") +
                            usage};
    }

    static bool yesNo(const std::string& word) {
        if (word != "yes" && word != "no") throw Malformed{"expected yes or no, not " + quoted(word)};
        return word == "yes";
    }
    static float number(const std::string& word) {
        const auto f = parseFloat(word);
        if (!f) throw Malformed{"bad number " + quoted(word)};
        return *f;
    }
    static std::optional<float> axis(const std::string& word) {
        if (word == "*") return std::nullopt;
        return number(word);
    }
    static float tolerance(const std::string& word) {
        const float t = number(word);
        if (t < 0) throw Malformed{"a tolerance cannot be negative: " + quoted(word)};
        return t;
    }
    static std::int32_t integer(const std::string& word) {
        const auto v = parseInt(word);
        if (!v) throw Malformed{"bad whole number " + quoted(word)};
        return *v;
    }
    static Range range(const std::string& word) {
        const auto r = parseRange(word);
        if (!r) throw Malformed{"bad whole number or range " + quoted(word)};
        return *r;
    }
    // A picture's or a screen's side in pixels.
    static int side(const std::string& word) {
        const std::int32_t n = integer(word);
        if (n < 16 || n > 8192) throw Malformed{"a side in pixels is from 16 to 8192, not " + quoted(word)};
        return n;
    }
    static std::uint64_t seedNumber(const std::string& word) {
        const bool digits = !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
            return ch >= '0' && ch <= '9';
        });
        errno = 0;
        const unsigned long long v = digits ? std::strtoull(word.c_str(), nullptr, 10) : 0;
        if (!digits || errno == ERANGE) throw Malformed{"bad seed " + quoted(word)};
        return v;
    }
    // One command runs at most kMaxFrames frames: more is a slip of the keyboard
    // that would hold the run for hours.
    static Malformed tooLong(const std::string& word) {
        return {"too long: " + quoted(word) + ", one command runs at most " + std::to_string(kMaxFrames) + " frames"};
    }
    static std::int64_t frameCount(const std::string& word) {
        const std::int32_t n = integer(word);
        if (n < 0) throw Malformed{"a frame count cannot be negative: " + quoted(word)};
        if (n > kMaxFrames) throw tooLong(word);
        return n;
    }
    static std::int64_t framesOf(const std::string& word) {
        const auto s = finiteNumber(word, [](const char* text, char** end) { return std::strtod(text, end); });
        if (!s) throw Malformed{"bad number " + quoted(word)};
        if (*s < 0) throw Malformed{"a duration cannot be negative: " + quoted(word)};
        // The tolerance keeps a duration of a whole number of frames from
        // gaining one through the rounding of its decimal text.
        const double frames = std::ceil(*s * 60.0 - 1e-6);
        if (frames > static_cast<double>(kMaxFrames)) throw tooLong(word);
        return frames < 0 ? 0 : static_cast<std::int64_t>(frames);
    }

    std::string key(const std::string& word) const {
        const auto& k = vocabulary_.keys;
        if (std::find(k.begin(), k.end(), word) == k.end()) throw Malformed{"unknown key " + quoted(word)};
        return word;
    }
    std::string scene(const std::string& word) const {
        const auto& s = vocabulary_.scenes;
        if (std::find(s.begin(), s.end(), word) == s.end()) throw Malformed{"unknown scene " + quoted(word)};
        return word;
    }
    const Field& field(const std::string& word) const {
        const Field* f = vocabulary_.fields ? findField(*vocabulary_.fields, word) : nullptr;
        if (!f) throw Malformed{"unknown field " + quoted(word)};
        return *f;
    }

    // The value words of a field, from w_[first] on; an expectation may give a range for an integer.
    void fieldValue(Command& c, const Field& f, std::size_t first, bool expectation,
                    const std::string& usage) const {
        c.field = &f;
        if (std::holds_alternative<host::Color*>(f.ptr)) {
            argsFrom(first, 4, 4, usage + " (a colour is R G B A)");
            Color col;
            col.r = number(w_[first]);
            col.g = number(w_[first + 1]);
            col.b = number(w_[first + 2]);
            col.a = number(w_[first + 3]);
            c.value = col;
            return;
        }
        argsFrom(first, 1, 1, usage);
        const std::string& word = w_[first];
        if (std::holds_alternative<bool*>(f.ptr)) {
            if (word != "true" && word != "false")
                throw Malformed{f.name + " is a flag: true or false, not " + quoted(word)};
            c.value = word == "true";
        } else if (std::holds_alternative<std::int32_t*>(f.ptr)) {
            if (expectation) c.range = range(word);
            else c.value = integer(word);
        } else if (std::holds_alternative<float*>(f.ptr)) {
            c.value = number(word);
        } else {
            if (!expectation) throw Malformed{f.name + " is a handle the game sets; it cannot be set"};
            c.value = word;
        }
    }

    void readSet(Command& c) const {
        argsFrom(1, 2, 5, "set FIELD VALUE");
        c.op = Op::Set;
        fieldValue(c, field(w_[1]), 2, false, "set FIELD VALUE");
    }

    void readAds(Command& c) const {
        argsFrom(1, 1, 3, "ads supported|unsupported|ready PLACEMENT yes|no|result 0|1|2");
        const std::string& what = w_[1];
        if (what == "supported" || what == "unsupported") {
            args(1, 1, "ads " + what);
            c.op = Op::AdsSupported;
            c.yes = what == "supported";
        } else if (what == "ready") {
            args(3, 3, "ads ready PLACEMENT yes|no");
            c.op = Op::AdsReady;
            c.name = w_[2];
            if (w_[3] != "yes" && w_[3] != "no") throw Malformed{"ads ready takes yes or no, not " + quoted(w_[3])};
            c.yes = w_[3] == "yes";
        } else if (what == "result") {
            args(2, 2, "ads result 0|1|2");
            c.op = Op::AdsResult;
            const std::int32_t r = integer(w_[2]);
            if (r < 0 || r > 2) throw Malformed{"an advert result is 0, 1 or 2, not " + quoted(w_[2])};
            c.number = r;
        } else {
            throw Malformed{"unknown ads command " + quoted(what)};
        }
    }

    void readExpect(Command& c) const {
        argsFrom(1, 1, 7, "expect WHAT ...");
        const std::string& what = w_[1];
        // Arguments after "expect WHAT".
        auto need = [&](std::size_t lo, std::size_t hi, const std::string& usage) { argsFrom(2, lo, hi, usage); };
        if (what == "scene") {
            need(1, 1, "expect scene NAME");
            c.op = Op::ExpectScene;
            c.name = scene(w_[2]);
        } else if (what == "pref") {
            need(2, 2, "expect pref KEY VALUE");
            c.op = Op::ExpectPref;
            c.name = key(w_[2]);
            c.range = range(w_[3]);
        } else if (what == "field") {
            need(2, 5, "expect field FIELD VALUE");
            c.op = Op::ExpectField;
            fieldValue(c, field(w_[2]), 3, true, "expect field FIELD VALUE");
        } else if (what == "text") {
            need(2, 2, "expect text OBJ \"TEXT\"");
            c.op = Op::ExpectText;
            c.name = w_[2];
            c.extra = w_[3];
        } else if (what == "shown" || what == "hidden") {
            need(1, 1, "expect " + what + " OBJ");
            c.op = what == "shown" ? Op::ExpectShown : Op::ExpectHidden;
            c.name = w_[2];
        } else if (what == "pos") {
            need(3, 4, "expect pos OBJ X Y [TOL]");
            c.op = Op::ExpectPos;
            c.name = w_[2];
            c.v[0] = axis(w_[3]);
            c.v[1] = axis(w_[4]);
            c.tolerance = w_.size() > 5 ? tolerance(w_[5]) : 0.001f;
        } else if (what == "scale") {
            need(3, 4, "expect scale OBJ X Y [Z]");
            c.op = Op::ExpectScale;
            c.name = w_[2];
            for (std::size_t i = 3; i < w_.size(); ++i) c.v[i - 3] = axis(w_[i]);
            c.tolerance = 1e-4f;
        } else if (what == "color") {
            need(5, 6, "expect color OBJ R G B A [TOL]");
            c.op = Op::ExpectColor;
            c.name = w_[2];
            for (std::size_t i = 3; i < 7; ++i) c.v[i - 3] = number(w_[i]);
            c.tolerance = w_.size() > 7 ? tolerance(w_[7]) : 0.002f;
        } else if (what == "param") {
            need(3, 3, "expect param OBJ NAME V");
            c.op = Op::ExpectParam;
            c.name = w_[2];
            c.extra = w_[3];
            c.range = range(w_[4]);
        } else if (what == "emitted") {
            need(2, 2, "expect emitted OBJ N");
            c.op = Op::ExpectEmitted;
            c.name = w_[2];
            c.range = range(w_[3]);
        } else if (what == "timescale") {
            need(1, 1, "expect timescale V");
            c.op = Op::ExpectTimescale;
            c.v[0] = number(w_[2]);
        } else if (what == "adverts") {
            need(2, 2, "expect adverts PLACEMENT N");
            c.op = Op::ExpectAdverts;
            c.name = w_[2];
            c.range = range(w_[3]);
        } else if (what == "opened") {
            need(1, 1, "expect opened URL");
            c.op = Op::ExpectOpened;
            c.name = w_[2];
        } else if (what == "spawned" || what == "live") {
            need(2, 2, "expect " + what + " TEMPLATE N");
            c.op = what == "spawned" ? Op::ExpectSpawned : Op::ExpectLive;
            c.name = w_[2];
            c.range = range(w_[3]);
        } else if (what == "cue") {
            need(2, 2, "expect cue NAME N");
            c.op = Op::ExpectCue;
            c.name = w_[2];
            c.range = range(w_[3]);
        } else if (what == "vibration") {
            need(1, 1, "expect vibration N");
            c.op = Op::ExpectVibration;
            c.range = range(w_[2]);
        } else if (what == "music") {
            need(1, 1, "expect music menu|level|level1..level4|boss|none");
            static const char* const names[] = {"menu", "level", "level1", "level2", "level3", "level4", "boss", "none"};
            if (std::find(std::begin(names), std::end(names), w_[2]) == std::end(names))
                throw Malformed{"music is menu, level, level1 to level4, boss or none, not " + quoted(w_[2])};
            c.op = Op::ExpectMusic;
            c.name = w_[2];
        } else if (what == "absent") {
            need(1, 1, "expect absent KEY");
            c.op = Op::ExpectAbsent;
            c.name = key(w_[2]);
        } else if (what == "pixel") {
            need(5, 6, "expect pixel X Y R G B [TOL]");
            c.op = Op::ExpectPixel;
            c.v[0] = number(w_[2]);
            c.v[1] = number(w_[3]);
            std::int32_t rgb[3];
            for (int i = 0; i < 3; ++i) {
                rgb[i] = integer(w_[4 + i]);
                if (rgb[i] < 0 || rgb[i] > 255) throw Malformed{"a colour channel is from 0 to 255, not " + quoted(w_[4 + i])};
            }
            c.number = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
            c.tolerance = w_.size() > 7 ? tolerance(w_[7]) : 3;
        } else if (what == "apart") {
            need(0, 0, "expect apart");
            c.op = Op::ExpectApart;
        } else {
            throw Malformed{"unknown expectation " + quoted(what)};
        }
    }

    const std::vector<std::string>& w_;
    const Vocabulary& vocabulary_;
};

}  // namespace

Parsed parseScript(const std::string& file, std::string_view text, const Vocabulary& vocabulary) {
    Parsed out;
    out.script.file = file;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.empty() && at > text.size()) break;  // after the last newline
        const Words words = splitWords(line);
        const std::string where = shown(file) + ":" + std::to_string(lineNumber) + ": ";
        if (!words.error.empty()) {
            out.error = where + words.error;
            return out;
        }
        if (words.words.empty()) continue;
        try {
            Command c = LineReader(words.words, vocabulary).read();
            c.line = lineNumber;
            out.script.commands.push_back(std::move(c));
        } catch (const Malformed& m) {
            out.error = where + m.message;
            return out;
        }
    }
    return out;
}

}  // namespace host::headless
