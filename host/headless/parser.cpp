/*
 * Turns the text of a driver script into a list of commands, or into one message that names the
 * file, the line and what is wrong. parseScript cuts the text into lines and splitWords cuts each
 * line into words; find then matches the leading words against the command table, and the
 * command's own reader takes its arguments through Args. The readers report a problem by throwing
 * Malformed, which parseScript catches and turns into its error, so the first bad line ends the
 * parse. Words and numbers are checked here, while nothing is run.
 */
#include "host/headless/parser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/escape.h"
#include "host/headless/command.h"

namespace host::headless {

// When error is set, the words gathered before the fault are still in the result, so a caller has
// to look at error first.
Words splitWords(std::string_view line) {
    Words out;
    std::size_t i = 0;
    // parseScript cuts lines at '\n' alone, so a script with Windows line endings leaves a '\r' at
    // the end of each line; as a blank it never becomes part of the last word.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (blank(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word begins: `a#b` stays one word, and a quoted "#b" is a word as
        // well, since its first character is the quote.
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
            // i now stands just past the closing quote. Without this test, "a"b would quietly
            // become the two words a and b.
            if (i < line.size() && !blank(line[i])) {
                out.error = "a quoted word must end at a space";
                return out;
            }
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        // An empty pair of quotes gets here too and adds an empty word, which counts as an
        // argument like any other.
        out.words.push_back(std::move(word));
    }
    return out;
}

namespace {
// The whole word read by `read` (strtof or strtod), when it is a finite number.
template <class Read>
auto finiteNumber(const std::string& word, Read read) -> std::optional<decltype(read(nullptr, nullptr))> {
    // strtof and strtod skip leading white space, so a quoted " 1" would pass without this test.
    // An empty word would pass too, since nothing read leaves end at the start, which is also the
    // word's end. The cast is needed because isspace is undefined for negative char values.
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return std::nullopt;
    char* end = nullptr;
    const auto v = read(word.c_str(), &end);
    // The first test refuses leftovers such as the x in 1x. The second refuses inf and nan, which
    // the C functions accept as numbers, and texts too large for the type, which they return as
    // infinity.
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::optional<float> parseFloat(const std::string& word) {
    // Straight to float: through a double, a decimal text could round twice.
    return finiteNumber(word, [](const char* text, char** end) { return std::strtof(text, end); });
}

// Base 10 is fixed, so 010 is ten and 0x10 is refused at the x. A leading + or - is accepted.
std::optional<std::int32_t> parseInt(const std::string& word) {
    if (word.empty() || std::isspace(static_cast<unsigned char>(word[0]))) return std::nullopt;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end != word.c_str() + word.size() || errno == ERANGE) return std::nullopt;
    // ERANGE covers only the limits of long long: 2147483648 gets through strtoll and is refused
    // here, before the cast could change its value.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// Splits at the first "..": -3..5 gives lo -3 and hi 5, and a plain 7 gives 7..7. An open end such
// as 3.. is refused because parseInt takes no empty word, and 5..3 because its ends are reversed.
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

std::string quoted(const std::string& s) { return shownQuoted(s); }

// The words after the command, as an expectation's message shows what was expected.
std::string joined(const std::vector<std::string>& w, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < w.size(); ++i) {
        if (!s.empty()) s += ' ';
        // A word is quoted when it is empty or holds a character that splitWords treats specially,
        // so the message shows where each word begins and ends.
        const bool plain = !w[i].empty() && w[i].find_first_of(" \t\"\\#") == std::string::npos;
        s += plain ? shown(w[i]) : shownQuoted(w[i]);
    }
    return s;
}

// Declared ahead because Args::usage calls it, while its body needs the split table defined
// further down.
std::string usagesOf(const std::string& head);

// One command runs at most kMaxFrames frames: more is a slip of the keyboard
// that would hold the run for hours.
Malformed tooLong(const std::string& word) {
    return {"too long: " + quoted(word) + ", one command runs at most " + std::to_string(kMaxFrames) + " frames"};
}

}  // namespace

// `from` is an index among the arguments and must not exceed size(): n is unsigned, and a negative
// difference would wrap to a huge count and be reported as too many arguments.
void Args::need(std::size_t from, std::size_t lo, std::size_t hi, std::string_view note) const {
    const std::size_t n = size() - from;
    if (n < lo || n > hi)
        throw Malformed{(n < lo ? "missing arguments" : "too many arguments") + std::string(", expected: ") + usage() +
                        std::string(note)};
}

std::string Args::usage() const { return allUsages_ ? usagesOf(w_[0]) : def_.usage(); }

std::string Args::quoted(std::size_t i) const { return headless::quoted((*this)[i]); }

float Args::number(std::size_t i) const {
    const auto f = parseFloat((*this)[i]);
    if (!f) throw Malformed{"bad number " + quoted(i)};
    return *f;
}

std::optional<float> Args::axis(std::size_t i) const {
    if ((*this)[i] == "*") return std::nullopt;
    return number(i);
}

float Args::tolerance(std::size_t i) const {
    const float t = number(i);
    if (t < 0) throw Malformed{"a tolerance cannot be negative: " + quoted(i)};
    return t;
}

std::int32_t Args::integer(std::size_t i) const {
    const auto v = parseInt((*this)[i]);
    if (!v) throw Malformed{"bad whole number " + quoted(i)};
    return *v;
}

Range Args::range(std::size_t i) const {
    const auto r = parseRange((*this)[i]);
    if (!r) throw Malformed{"bad whole number or range " + quoted(i)};
    return *r;
}

int Args::side(std::size_t i) const {
    const std::int32_t n = integer(i);
    if (n < 16 || n > 8192) throw Malformed{"a side in pixels is from 16 to 8192, not " + quoted(i)};
    return n;
}

// The digits are checked by hand because strtoull also accepts a sign: -1 would come back as
// 18446744073709551615. Any whole number that fits 64 unsigned bits is accepted.
std::uint64_t Args::seed(std::size_t i) const {
    const std::string& word = (*this)[i];
    const bool digits =
        !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    errno = 0;
    const unsigned long long v = digits ? std::strtoull(word.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE) throw Malformed{"bad seed " + quoted(i)};
    return v;
}

std::int64_t Args::frameCount(std::size_t i) const {
    const std::int32_t n = integer(i);
    if (n < 0) throw Malformed{"a frame count cannot be negative: " + quoted(i)};
    if (n > kMaxFrames) throw tooLong((*this)[i]);
    return n;
}

// Turns seconds into frames at 60 a second, rounding up so that the frames cover the whole
// duration: 0.5 gives 30, and 0.01, which is 0.6 of a frame, gives 1. A duration of 0 gives 0
// frames.
std::int64_t Args::framesOf(std::size_t i) const {
    const auto s = finiteNumber((*this)[i], [](const char* text, char** end) { return std::strtod(text, end); });
    if (!s) throw Malformed{"bad number " + quoted(i)};
    if (*s < 0) throw Malformed{"a duration cannot be negative: " + quoted(i)};
    // The tolerance keeps a duration of a whole number of frames from
    // gaining one through the rounding of its decimal text.
    const double frames = std::ceil(*s * 60.0 - 1e-6);
    // Compared while still a double: converting a value too large for int64_t would be undefined.
    if (frames > static_cast<double>(kMaxFrames)) throw tooLong((*this)[i]);
    return frames < 0 ? 0 : static_cast<std::int64_t>(frames);
}

bool Args::yesNo(std::size_t i) const {
    const std::string& word = (*this)[i];
    if (word != "yes" && word != "no") throw Malformed{"expected yes or no, not " + quoted(i)};
    return word == "yes";
}

const std::string& Args::key(std::size_t i) const {
    const auto& k = vocabulary_.keys;
    if (std::find(k.begin(), k.end(), (*this)[i]) == k.end()) throw Malformed{"unknown key " + quoted(i)};
    return (*this)[i];
}

const std::string& Args::scene(std::size_t i) const {
    const auto& s = vocabulary_.scenes;
    if (std::find(s.begin(), s.end(), (*this)[i]) == s.end()) throw Malformed{"unknown scene " + quoted(i)};
    return (*this)[i];
}

// A vocabulary without a field list knows no fields, so every name is refused. fieldValue keeps
// the field's address in the command, so the list must outlive the parsed script.
const Field& Args::field(std::size_t i) const {
    const Field* f = vocabulary_.fields ? findField(*vocabulary_.fields, (*this)[i]) : nullptr;
    if (!f) throw Malformed{"unknown field " + quoted(i)};
    return *f;
}

void Args::fieldValue(Command& c, const Field& f, std::size_t i, bool expectation) const {
    c.field = &f;
    // Colours come first because they take four words, while the count check below allows exactly
    // one.
    if (std::holds_alternative<host::Color*>(f.ptr)) {
        need(i, 4, 4, " (a colour is R G B A)");
        c.value = Color{number(i), number(i + 1), number(i + 2), number(i + 3)};
        return;
    }
    need(i, 1, 1);
    const std::string& word = (*this)[i];
    if (std::holds_alternative<bool*>(f.ptr)) {
        if (word != "true" && word != "false") throw Malformed{f.name + " is a flag: true or false, not " + quoted(i)};
        c.value = word == "true";
    } else if (std::holds_alternative<std::int32_t*>(f.ptr)) {
        // An expectation on a whole number fills c.range and leaves c.value alone; fieldHolds
        // reads the range, and setField the value.
        if (expectation) c.range = range(i);
        else c.value = integer(i);
    } else if (std::holds_alternative<float*>(f.ptr)) {
        c.value = number(i);
    } else {
        if (!expectation) throw Malformed{f.name + " is a handle the game sets; it cannot be set"};
        // Kept as a name, not looked up: which object bears it is only known while the script
        // runs.
        c.value = word;
    }
}

namespace {

const Family* familyOf(std::string_view word) {
    for (const Family& f : familyTable())
        if (f.word == word) return &f;
    return nullptr;
}

// The first word of a command's words, and the second ("" for a one-word command).
std::pair<std::string_view, std::string_view> wordsOf(const CommandDef& d) {
    const std::size_t space = d.word.find(' ');
    if (space == std::string_view::npos) return {d.word, {}};
    return {d.word.substr(0, space), d.word.substr(space + 1)};
}

// The table's words split once, as every line is looked up in them: a
// constant, made the first time it is needed.
struct Named {
    // The views and the pointer refer into commandTable(), so its entries must stay in place for
    // as long as this constant is used.
    std::string_view first, second;
    const CommandDef* def;
};
const std::vector<Named>& named() {
    static const std::vector<Named> all = [] {
        std::vector<Named> out;
        for (const CommandDef& d : commandTable()) out.push_back({wordsOf(d).first, wordsOf(d).second, &d});
        return out;
    }();
    return all;
}

// Every usage of the commands that begin with `head`, those of a family that
// take the same arguments together: "key Escape|back|M|F11 | key down|up NAME".
std::string usagesOf(const std::string& head) {
    std::vector<std::pair<std::string, std::string_view>> usages;  // the words, and the arguments they take
    for (const Named& d : named()) {
        if (d.first != head) continue;
        // A command joins the entry before it only when both have a second word and take the same
        // arguments, so the table's order decides the grouping. The size test keeps a second word
        // from being added to a one-word command, whose text is just the head.
        const bool joins = !d.second.empty() && !usages.empty() && usages.back().second == d.def->args &&
                           usages.back().first.size() > head.size();
        if (joins) usages.back().first += "|" + std::string(d.second);
        else usages.emplace_back(std::string(d.def->word), d.def->args);
    }
    std::string all;
    for (const auto& [words, args] : usages)
        all += (all.empty() ? "" : " | ") + words + (args.empty() ? "" : " ") + std::string(args);
    return all;
}

// A family's first word alone, or with a second word it does not have.
Malformed notOfFamily(const std::vector<std::string>& w) {
    const std::string& head = w[0];
    const Family* family = familyOf(head);
    if (w.size() < 2) {
        // A family may carry its own argument text for this message; otherwise the usages are
        // collected from its commands.
        const bool given = family && !family->args.empty();
        return {"missing arguments, expected: " + (given ? head + " " + std::string(family->args) : usagesOf(head))};
    }
    if (family && !family->unknown.empty()) return {"unknown " + std::string(family->unknown) + " " + quoted(w[1])};
    std::vector<std::string_view> seconds;
    for (const Named& d : named())
        if (d.first == head) seconds.push_back(d.second);
    std::string choices;
    // Puts "or" before the last choice and commas between the others: a, b or c.
    for (std::size_t i = 0; i < seconds.size(); ++i)
        choices += (i == 0 ? "" : i + 1 == seconds.size() ? " or " : ", ") + std::string(seconds[i]);
    return {head + " takes " + choices + ", not " + quoted(w[1])};
}

// The command a line's words name, and how many of them name it. A family's
// second word picks one of it; where a one-word command shares the family's
// first word ("key Escape" beside "key down Left"), a line that does not fit
// the one of the family goes to the one-word command.
struct Found {
    const CommandDef* def = nullptr;
    std::size_t words = 0;
    bool allUsages = false;  // a wrong count is told every usage of the first word
};

Found find(const std::vector<std::string>& w) {
    const std::string& head = w[0];
    const CommandDef* single = nullptr;
    const CommandDef* picked = nullptr;
    bool family = false;
    for (const Named& d : named()) {
        if (d.first != head) continue;
        if (d.second.empty()) single = d.def;
        family = family || !d.second.empty();
        if (!d.second.empty() && w.size() > 1 && w[1] == d.second) picked = d.def;
    }
    // For a line of one word this wraps to a huge number, which does no harm: picked needs a
    // second word, so n is not looked at then.
    const std::size_t n = w.size() - 2;  // the arguments of a family's command
    // With no one-word rival the family's command is taken whatever the count, and need() then
    // reports a wrong one with its usage. With a rival the count must fit: if the picked command
    // takes exactly one argument, a line with only its two words has n = 0 and goes to the
    // one-word command, which sees the second word as its argument.
    if (picked && (!single || (n >= picked->lo && n <= picked->hi))) return {picked, 2};
    if (single) return {single, 1, family};
    if (!family) throw Malformed{"unknown command " + quoted(head)};
    throw notOfFamily(w);
}

Command readLine(const std::vector<std::string>& w, const Vocabulary& vocabulary) {
    const Found found = find(w);
    const CommandDef& def = *found.def;
    const Args args(w, found.words, def, found.allUsages, vocabulary);
    // Checked before the reader runs, so a reader may index its first def.lo arguments without
    // testing for them.
    args.need(0, def.lo, def.hi);
    Command c;
    c.def = &def;
    if (def.read) def.read(args, c);
    // Joined from word 1, so a family's second word is part of the text. Play::check shows it
    // after "expected".
    if (const Family* f = familyOf(w[0]); f && f->keepsWords) c.expected = joined(w, 1);
    return c;
}

}  // namespace

Parsed parseScript(const std::string& file, std::string_view text, const Vocabulary& vocabulary) {
    Parsed out;
    out.script.file = file;
    int lineNumber = 0;
    std::size_t at = 0;
    // For "a\n" the first pass leaves at equal to the text's size, and the second finds an empty
    // last line and stops at the break. For "a" without a newline, at ends one past the size and
    // the loop ends by itself.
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
        // Blank lines and lines holding only a comment add no command, but they have been counted,
        // so later line numbers still match the file.
        if (words.words.empty()) continue;
        try {
            Command c = readLine(words.words, vocabulary);
            // Set here because readLine does not know the line number; messages made during the
            // run need it.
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
