// The driver's table of commands, and what the parser and the help make of it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/command.h"
#include "host/headless/driver.h"
#include "host/headless/parser.h"
#include "scenes/Game.h"

namespace {

using host::headless::CommandDef;
using host::headless::commandTable;

// How many argument words a usage's shape shows: those in [brackets] may be left out.
std::pair<std::size_t, std::size_t> countsOf(std::string_view args) {
    // A word that opens a bracket raises the depth before it is counted and one that closes a
    // bracket lowers it after, so every word of a bracketed group counts towards hi only. "OBJ X Y
    // [TOL]" gives {3, 4}. Only the first and last letter of a word are looked at, so a word moves
    // the depth by one level at most.
    std::size_t lo = 0, hi = 0;
    int depth = 0;
    std::istringstream in{std::string(args)};
    for (std::string word; in >> word;) {
        if (word.front() == '[') ++depth;
        ++hi;
        if (depth == 0) ++lo;
        if (word.back() == ']') --depth;
    }
    return {lo, hi};
}

TEST(CommandTable, EachCommandIsNamedOnceAndTakesWhatItsUsageShows) {
    std::set<std::string_view> words;
    for (const CommandDef& d : commandTable()) {
        SCOPED_TRACE(std::string(d.word));
        EXPECT_TRUE(words.insert(d.word).second) << "named twice: the second could never be reached";
        EXPECT_NE(d.run, nullptr);
        EXPECT_FALSE(d.does.empty());
        EXPECT_LE(d.lo, d.hi);
        // The two sides must agree: a row without a reader takes no words at all, and a row that
        // takes any has a reader to turn them into values.
        EXPECT_EQ(d.read == nullptr, d.hi == 0) << "a command with arguments reads them";
        // The counts typed into the row are held against the usage text, so changing one without
        // the other fails here. "FIELD VALUE" shows two words, yet a colour field needs the name
        // and four numbers, five in all, hence the 3 added to hi.
        const auto [lo, hi] = countsOf(d.args);
        EXPECT_EQ(d.lo, lo);
        // A field's VALUE is one word, or a colour's four.
        EXPECT_EQ(d.hi, d.args.ends_with("FIELD VALUE") ? hi + 3 : hi);
    }
}

TEST(CommandTable, HelpListsEveryCommandWithItsLine) {
    std::ostringstream out, err;
    EXPECT_EQ(host::headless::run(game::makeGame(), {"--help"}, out, err), host::headless::kAllHeld);
    EXPECT_EQ(err.str(), "");
    const std::string help = out.str();
    EXPECT_EQ(help.rfind("usage: bombcube --headless", 0), 0u) << help;
    for (const CommandDef& d : commandTable()) {
        // The newline and two spaces tie the match to the start of a row, and the space or newline
        // after it keeps the usage from matching the front of a longer word.
        std::size_t at = help.find("\n  " + d.usage() + " ");
        if (at == std::string::npos) at = help.find("\n  " + d.usage() + "\n");  // its line goes under it
        ASSERT_NE(at, std::string::npos) << d.usage();
        // The distance runs from the newline before the usage to the end of the row holding the
        // description. Allowing 40 characters for indent and padding rejects a description that is
        // found only further down, under another command. If it is not found at all, end is npos
        // and the length check fails too.
        const std::size_t end = help.find('\n', help.find(d.does, at));
        EXPECT_NE(help.find(d.does, at), std::string::npos) << d.usage();
        EXPECT_LT(end - at, d.usage().size() + d.does.size() + 40) << "its line follows the usage: " << d.usage();
    }
}

// A family's second word picks its command; a one-word command beside a family
// takes what does not fit one of it; the messages are made from the table.
TEST(CommandTable, LinesFindTheirCommandOrSayWhatTheWordsAllow) {
    const host::headless::Vocabulary none;
    struct Case {
        const char* line;
        const char* command;  // the command read, or "" for an error
        const char* error;    // after "t.play:1: "
    };
    // "key down" has too few words for the family's command, so it is read as the one-word key
    // with "down" as its key name, and the error is about that name. "key down Left Right" fits
    // neither form, so its message lists both usages. pointer has no one-word form, so a wrong
    // second word is answered with the allowed ones.
    const std::vector<Case> cases = {
        {"key down Left", "key down", ""},
        {"key up Space", "key up", ""},
        {"key Escape", "key", ""},
        {"key down", "", "unknown key name \"down\", expected Escape, back, M or F11"},
        {"key down Left Right", "", "too many arguments, expected: key Escape|back|M|F11 | key down|up NAME"},
        {"key", "", "missing arguments, expected: key Escape|back|M|F11 | key down|up NAME"},
        {"pointer move 3 4", "pointer move", ""},
        {"pointer", "", "missing arguments, expected: pointer down|move|up X Y"},
        {"pointer press 1 2", "", "pointer takes down, move or up, not \"press\""},
        {"pointer down 1 2 3", "", "too many arguments, expected: pointer down X Y"},
        {"print objects", "print objects", ""},
        {"print all", "", "print takes prefs, fields or objects, not \"all\""},
        {"ads", "", "missing arguments, expected: ads supported|unsupported | ads ready PLACEMENT yes|no | ads result 0|1|2"},
        {"ads maybe", "", "unknown ads command \"maybe\""},
        {"ads ready video", "", "missing arguments, expected: ads ready PLACEMENT yes|no"},
        {"expect", "", "missing arguments, expected: expect WHAT ..."},
        {"expect sound", "", "unknown expectation \"sound\""},
        {"expect pos player 1", "", "missing arguments, expected: expect pos OBJ X Y [TOL]"},
        {"expect apart", "expect apart", ""},
        {"drag", "", "missing arguments, expected: drag OBJ X Y [N]"},
        {"jump", "", "unknown command \"jump\""},
    };
    for (const auto& c : cases) {
        const auto parsed = host::headless::parseScript("t.play", c.line, none);
        // An empty command marks a case that must fail. Its whole message is compared, place
        // included, so any rewording in the parser or the table shows up here.
        if (*c.command) {
            ASSERT_EQ(parsed.error, "") << c.line;
            ASSERT_EQ(parsed.script.commands.size(), 1u) << c.line;
            EXPECT_EQ(parsed.script.commands[0].def->word, c.command) << c.line;
        } else {
            EXPECT_EQ(parsed.error, std::string("t.play:1: ") + c.error) << c.line;
        }
    }
}

TEST(CommandTable, AnExpectationKeepsItsWordsForItsMessage) {
    const host::headless::Vocabulary none;
    const auto parsed = host::headless::parseScript("t.play", "expect pos player  1 \"2\"\npointer up 1 2\n", none);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.script.commands.size(), 2u);
    // The words are kept after splitting, joined by single spaces: the double space and the quotes
    // round 2 are gone. A command that is no expectation leaves the text empty.
    EXPECT_EQ(parsed.script.commands[0].expected, "pos player 1 2");
    EXPECT_EQ(parsed.script.commands[1].expected, "");
}

}  // namespace
