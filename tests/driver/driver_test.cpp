// The script driver's reading of scripts and its exit codes: what no scene
// decides. Scripts are written to a private temporary folder per test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/command.h"
#include "host/headless/driver.h"
#include "host/headless/parser.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

namespace fs = std::filesystem;
using host::headless::kAllHeld;
using host::headless::kBadInput;
using host::headless::kExpectationFailed;

// What one call of the driver leaves behind: the exit code, what it printed and what it complained
// about, kept apart so that a test can demand silence on either stream.
struct Result {
    int code;
    std::string out, err;
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's full name go into the folder's name, so tests running side
        // by side in several processes do not share files. Parameterised tests carry a slash in
        // their names, which would otherwise make a nested path.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / ("bombcube-driver-" + std::to_string(getpid()) + "-" + name);
        // A run that was killed never reached TearDown, and its process id can come round again,
        // so leftovers are cleared before the folder is made.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the driver opens the path. Binary mode keeps carriage returns and control bytes
        // as given. A second script of the same name replaces the first.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // Each call builds its own game and passes no photographer, so a script that takes a
    // screenshot through this helper is refused. Tests that need pictures call the driver
    // themselves with a fifth argument.
    static Result run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int code = host::headless::run(game::makeGame(), args, out, err);
        return {code, out.str(), err.str()};
    }

    Result runText(const std::string& text) const { return run({script("s.play", text)}); }

    fs::path dir_;
};

std::string fieldNow(const std::string& name) {
    // The list is held in a local because the pointer findField returns is still used after that
    // call. A name that is not registered gives a readable text instead of a null dereference.
    const auto fields = game::makeGame().fields;
    const game::Field* f = game::findField(fields, name);
    return f ? game::fieldText(*f) : "(no such field)";
}

// ---------------------------------------------------------------- words

struct WordsCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(DriverWords, CommentsAndQuotes) {
    // A # starts a comment only where a word could start, so "ButtonHome#2" stays whole while
    // "#the second" after a space is dropped. Tabs and a trailing carriage return count as blanks,
    // which lets files with Windows line ends through. An empty pair of quotes is still a word, so
    // an expectation can ask for empty text.
    const std::vector<WordsCase> cases = {
        {"load 1lvl", {"load", "1lvl"}},
        {"  \tframes\t 3  ", {"frames", "3"}},
        {"frames 3\r", {"frames", "3"}},
        {"load 1lvl # back to the level", {"load", "1lvl"}},
        {"# a whole line", {}},
        {"", {}},
        {"tap ButtonHome#2", {"tap", "ButtonHome#2"}},
        {"tap ButtonHome#2 #the second", {"tap", "ButtonHome#2"}},
        {"tap a#b#c", {"tap", "a#b#c"}},
        {"expect text t \"a b  c\"", {"expect", "text", "t", "a b  c"}},
        {"expect text t \"\"", {"expect", "text", "t", ""}},
        {"expect text t \"# not a comment\"", {"expect", "text", "t", "# not a comment"}},
        {R"(x "say \"hi\"")", {"x", R"(say "hi")"}},
        {R"(x "back\\slash")", {"x", R"(back\slash)"}},
        {R"(x "a\tb")", {"x", R"(a\tb)"}},  // other backslashes stay as they are
        {"x \"a\" \"b\"", {"x", "a", "b"}},
        {"x ab\"c", {"x", "ab\"c"}},  // a quote inside a bare word is a letter
    };
    for (const auto& c : cases) {
        const host::headless::Words w = host::headless::splitWords(c.line);
        EXPECT_EQ(w.error, "") << c.line;
        EXPECT_EQ(w.words, c.words) << c.line;
    }
}

TEST(DriverWords, BadQuotes) {
    // Four ways to go wrong: quotes left open after some text, quotes opened at the very end, a
    // last quote that is escaped and so closes nothing, and a letter stuck to the closing quote.
    for (const char* line : {"expect text t \"abc", "x \"", R"(x "ends in \")", "x \"a\"b"}) {
        const host::headless::Words w = host::headless::splitWords(line);
        EXPECT_NE(w.error, "") << line;
    }
    EXPECT_EQ(host::headless::splitWords("x \"abc").error, "unterminated quote");
}

// ---------------------------------------------------------------- numbers

TEST(DriverNumbers, FloatsAreReadAs32BitFloats) {
    using host::headless::parseFloat;
    // 1.45 has no exact binary form, so a value read and kept as a double would not equal the
    // float constant. The comparison is exact on purpose.
    EXPECT_EQ(parseFloat("1.45"), 1.45f);  // the same float as the game's constant
    EXPECT_EQ(parseFloat("-7.84"), -7.84f);
    EXPECT_EQ(parseFloat("3"), 3.0f);
    EXPECT_EQ(parseFloat("1e3"), 1000.0f);
    // 1e39 would fit a double but is beyond the largest float, about 3.4e38, so it is refused
    // rather than turned into infinity. The whole text must be the number: a leading blank, a
    // trailing letter or a decimal comma fails.
    for (const char* bad : {"", "x", "1.5x", "1,5", "nan", "inf", "-inf", "1e39", " 1"})
        EXPECT_FALSE(parseFloat(bad).has_value()) << bad;
}

TEST(DriverNumbers, IntegersAre32Bit) {
    using host::headless::parseInt;
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    EXPECT_EQ(parseInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(parseInt("0"), 0);
    // One past either end of the 32-bit range must fail and not wrap round. The twenty-digit
    // number checks the same for a value too large for 64 bits as well.
    for (const char* bad : {"", "2147483648", "-2147483649", "1.0", "0x10", "12a", "99999999999999999999"})
        EXPECT_FALSE(parseInt(bad).has_value()) << bad;
}

TEST(DriverNumbers, Ranges) {
    using host::headless::parseRange;
    // Both ends belong to the range: 3 and 5 are in, 2 and 6 are out.
    const auto r = parseRange("3..5");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->contains(2));
    EXPECT_TRUE(r->contains(3));
    EXPECT_TRUE(r->contains(5));
    EXPECT_FALSE(r->contains(6));
    // A single number is a range holding just itself, and its minus sign must not be taken for
    // part of the separator.
    const auto one = parseRange("-4");
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->contains(-4));
    EXPECT_FALSE(one->contains(-3));
    EXPECT_TRUE(parseRange("-5..-1"));
    EXPECT_TRUE(parseRange("7..7"));
    // A reversed range is an error rather than an empty range, since an expectation that can never
    // hold is more likely a typing mistake. Open ends, a third dot and fractions are refused as
    // well.
    for (const char* bad : {"5..3", "3..", "..3", "a..b", "1...3", "1..2..3", "1.5..2"})
        EXPECT_FALSE(parseRange(bad).has_value()) << bad;
}

TEST(DriverNumbers, SecondsBecomeWholeFrames) {
    const host::headless::Vocabulary none;
    const auto table = host::headless::commandTable();
    const auto framesDef = std::find_if(table.begin(), table.end(), [](const auto& d) { return d.word == "frames"; });
    ASSERT_NE(framesDef, table.end());
    // There are 60 frames to a second and a part of a frame counts as a whole one: 3.02 * 60 =
    // 181.2 gives 182, and 0.0001 seconds still gives 1. Products that are whole must stay so:
    // 4.15 * 60 is 249, and the tiny error of its binary form must not push it to 250. 16666.6
    // seconds come to 999996 frames, just under the limit for one command.
    const std::vector<std::pair<const char*, std::int64_t>> cases = {
        {"seconds 1.25", 75}, {"seconds 0.1", 6},   {"seconds 1", 60},    {"seconds 0", 0},
        {"seconds 0.0001", 1}, {"seconds 0.035", 3}, {"seconds 3.02", 182}, {"seconds 4.15", 249},
        {"seconds 8.3", 498}, {"frames 7", 7},     {"frames 1000000", 1000000}, {"seconds 16666.6", 999996},
    };
    for (const auto& [line, frames] : cases) {
        const auto parsed = host::headless::parseScript("t.play", line, none);
        ASSERT_EQ(parsed.error, "") << line;
        ASSERT_EQ(parsed.script.commands.size(), 1u) << line;
        // A seconds line carries the same run function as a frames line, with the converted count
        // in number, so playing the script has a single path for both.
        EXPECT_EQ(parsed.script.commands[0].def->run, framesDef->run) << line;  // played as frames
        EXPECT_EQ(parsed.script.commands[0].number, frames) << line;
    }
}

// ---------------------------------------------------------------- malformed scripts

struct BadLine {
    const char* line;
    const char* says;
};

TEST_F(Driver, MalformedLineExitsTwoWithItsPlace) {
    // Each text is only a piece of the message, enough to tell which check refused the line.
    // Several checks stand in a row: "frames 2147483648" already fails as a 32-bit number, while
    // "frames 1000001" is a good number over the limit. 16667 seconds are 1000020 frames, so they
    // are too long as well. The quotes in "seconds \" 1\"" carry the blank through splitting to
    // the number reader. Names are matched by case, so "Frames" and the key "level" are unknown.
    const std::vector<BadLine> cases = {
        {"jump 3", "unknown command \"jump\""},
        {"Frames 3", "unknown command \"Frames\""},
        {"frames", "missing arguments"},
        {"frames 1 2", "too many arguments"},
        {"frames x", "bad whole number \"x\""},
        {"frames 2147483648", "bad whole number"},
        {"frames -1", "negative"},
        {"frames 1000001", "too long: \"1000001\", one command runs at most 1000000 frames"},
        {"seconds 16667", "too long"},
        {"seconds 1e300", "too long"},
        {"seconds \" 1\"", "bad number \" 1\""},
        {"seconds inf", "bad number \"inf\""},
        {"drag player 1 2 1000001", "too long"},
        {"drag player 1 2 -1", "negative"},
        {"seconds 1,5", "bad number \"1,5\""},
        {"seconds -1", "negative"},
        {"seed -1", "bad seed"},
        {"move player 1 nan", "bad number \"nan\""},
        {"move player 1 1e39", "bad number"},
        {"move player 1", "missing arguments"},
        {"scale player 1 1", "missing arguments"},
        {"spawn RedBomb 0", "missing arguments"},
        {"drag player 1 2 0", "at least 1 frame"},
        {"expect pref Level 5..3", "bad whole number or range \"5..3\""},
        {"expect pref Level 3..", "bad whole number or range"},
        {"expect pref Level", "missing arguments"},
        {"expect text player \"abc", "unterminated quote"},
        {"expect color player 1 0 0", "missing arguments"},
        {"expect pos player 1 2 -0.1", "tolerance cannot be negative"},
        {"expect pos player x 2", "bad number \"x\""},
        {"expect sound x", "unknown expectation \"sound\""},
        {"expect", "missing arguments"},
        {"set No.such 1", "unknown field \"No.such\""},
        {"expect field SpawnBombs.Score 1", "unknown field \"SpawnBombs.Score\""},
        {"set SpawnBombs.score 1.5", "bad whole number \"1.5\""},
        {"set SpawnBombs.score", "missing arguments"},
        {"set RedBomb.lose yes", "true or false"},
        {"set PlayerMovingCube.mousPPX fast", "bad number \"fast\""},
        {"set MoneyParticle.psMoney null", "cannot be set"},
        {"set Boss.my 1 0 0", "missing arguments"},
        {"set Boss.my 1 0 0 x", "bad number \"x\""},
        {"expect field Boss.my 1 0 0 1 1", "too many arguments"},
        {"pref Gold 5", "unknown key \"Gold\""},
        {"pref Money 1.5", "bad whole number"},
        {"expect pref level 0", "unknown key \"level\""},
        {"load 2lvl", "unknown scene \"2lvl\""},
        {"expect scene Nowhere", "unknown scene \"Nowhere\""},
        {"ads maybe", "unknown ads command \"maybe\""},
        {"ads ready rewardedVideo perhaps", "yes or no"},
        {"ads result 3", "0, 1 or 2"},
        {"print everything", "prefs, fields or objects"},
        {"start now", "too many arguments"},
        {"screenshot shot.bmp", "a .png file"},
        {"screenshot shot.png 640", "both or neither"},
        {"screenshot shot.png 8 8", "from 16 to 8192"},
        {"viewport 1280", "missing arguments"},
        {"viewport 0 720", "from 16 to 8192"},
        {"pointer press 1 2", "down, move or up"},
        {"pointer down 1", "missing arguments"},
        {"pointer up x 2", "bad number \"x\""},
        {"key Enter", "unknown key name \"Enter\""},
        {"key", "missing arguments"},
        {"key down Tab", "unknown key name \"Tab\""},
        {"key down", "unknown key name \"down\""},
        {"key down Left Right", "too many arguments"},
        {"pad X", "unknown pad button \"X\""},
        {"pad", "missing arguments"},
        {"stick 1", "missing arguments"},
        {"stick 1.5 0", "from -1 to 1"},
        {"stick 0 nan", "bad number \"nan\""},
        {"haptics maybe", "yes or no"},
        {"expect vibration", "missing arguments"},
        {"expect vibration 2..1", "bad whole number or range"},
        {"expect absent Gold", "unknown key \"Gold\""},
        {"background now", "too many arguments"},
        {"expect cue landing", "missing arguments"},
        {"expect cue landing 3..1", "bad whole number or range"},
        {"expect pixel 0 0 255 0", "missing arguments"},
        {"expect pixel 0 0 256 0 0", "from 0 to 255"},
        {"expect pixel 0 0 1 2 3 -1", "tolerance cannot be negative"},
    };
    for (const auto& c : cases) {
        // The bad line is line 4, after a comment, a blank line and a good line.
        const Result r = runText(std::string("# setup\n\nexpect pref Level 0\n") + c.line + "\nframes 1\n");
        EXPECT_EQ(r.code, kBadInput) << c.line;
        EXPECT_EQ(r.err.rfind(dir_.string() + "/s.play:4: ", 0), 0u) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << "\n" << r.err;
    }
}

TEST_F(Driver, WholeScriptIsReadBeforeAnyOfIt) {
    // The first lines would print and fail, but the bad last line stops the run first.
    const Result r = runText("print prefs\nexpect pref Level 5\nframes 1\nbogus\n");
    EXPECT_EQ(r.code, kBadInput);
    // Had anything been played, print prefs would have left text here, and the failed expectation
    // on the second line would have given kExpectationFailed instead of kBadInput.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("s.play:4: unknown command \"bogus\""), std::string::npos) << r.err;
}

TEST_F(Driver, EveryScriptIsReadBeforeAnyRuns) {
    // The good script comes first on purpose: if scripts were read one at a time as they are
    // played, its print would be in out before the bad one was opened.
    const std::string good = script("good.play", "print prefs\n");
    const std::string bad = script("bad.play", "frames 1\nload\n");
    const Result r = run({good, bad});
    EXPECT_EQ(r.code, kBadInput);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("bad.play:2: missing arguments"), std::string::npos) << r.err;
}

TEST_F(Driver, ScreenshotsNeedAPainterAndPixelsAScreenshot) {
    const Result none = runText("load 1lvl\nframes 1\nscreenshot a.png\n");
    EXPECT_EQ(none.code, kBadInput);
    EXPECT_NE(none.err.find("s.play:3: screenshots need the window's painter"), std::string::npos) << none.err;
    // Without a picture there is nothing to compare, so this counts as a mistake in the script,
    // kBadInput, and not as an expectation that failed.
    const Result early = runText("load 1lvl\nframes 1\nexpect pixel 0 0 0 0 0\n");
    EXPECT_EQ(early.code, kBadInput);
    EXPECT_NE(early.err.find("s.play:3: no screenshot taken yet"), std::string::npos) << early.err;
}

TEST_F(Driver, PixelsAreReadInViewUnitsOffTheLastScreenshot) {
    // A picture whose left half is red and right half blue, at the size asked for.
    std::vector<std::string> asked;
    // Stands in for the window's painter. It notes each file name and size it is asked for, and
    // fills the picture in memory without writing a file.
    auto photographer = [&](host::Session&, const std::string& file, int w, int h, host::headless::Picture& out,
                            std::string& error) {
        asked.push_back(file + " " + std::to_string(w) + "x" + std::to_string(h));
        // Returning false with a reason is how a photographer reports failure. The driver has to
        // pass the reason on in its message.
        if (file == "refused.png") {
            error = "disk full";
            return false;
        }
        out.w = w;
        out.h = h;
        // The cast comes first so that the product is worked out in size_t and not in int. Four
        // bytes go to a pixel, and the loop below sets byte 0, red, in the left half and byte 2,
        // blue, in the right half.
        out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + (x < w / 2 ? 0 : 2)] = 200;
        return true;
    };
    auto runWith = [&](const std::string& text) {
        std::ostringstream out, err;
        const int code = host::headless::run(game::makeGame(), {script("p.play", text)}, out, err, photographer);
        return Result{code, out.str(), err.str()};
    };
    // View units start at the middle of the picture: at 1280 x 720 a unit is 72 pixels, so x 4
    // lands on 640 + 4 * 72 = 928, in the blue half. The tolerance includes its end: blue 200
    // against 195 and red 0 against 5 are each off by exactly 5 and hold. The point at -8.8, 4.9
    // is asked for after the second, wider picture, near its edge.
    const Result held = runWith(
        "load 1lvl\nframes 1\nscreenshot a.png\nexpect pixel -4 0 200 0 0\nexpect pixel 4 2 0 0 200\n"
        "expect pixel 4 2 5 0 195 5\nscreenshot b.png 2400 1080\nexpect pixel -8.8 4.9 200 0 0 0\n");
    EXPECT_EQ(held.code, kAllHeld) << held.err;
    // A screenshot without a size is taken at 1280 x 720, and one that names a size gets that
    // size.
    EXPECT_EQ(asked, (std::vector<std::string>{"a.png 1280x720", "b.png 2400x1080"}));
    // The pixel found is (0, 0, 200), so red and blue are off by 200 and a tolerance of 10 does
    // not help. The message names the pixel as well as the colour, which lets the place be found
    // in the picture.
    const Result failed = runWith("load 1lvl\nframes 1\nscreenshot a.png\nexpect pixel 4 0 200 0 0 10\n");
    EXPECT_EQ(failed.code, kExpectationFailed);
    EXPECT_NE(failed.err.find("got (0, 0, 200) at pixel (928, 360)"), std::string::npos) << failed.err;
    const Result refused = runWith("load 1lvl\nframes 1\nscreenshot refused.png\n");
    EXPECT_EQ(refused.code, kBadInput);
    EXPECT_NE(refused.err.find("disk full"), std::string::npos) << refused.err;
}

TEST_F(Driver, ApartHoldsWhenNoTwoDrawnBoxesMeet) {
    // The picture's boxes: a button with its caption, and a text that either
    // stands clear of it or runs into it, as the script's file name says.
    auto photographer = [](host::Session&, const std::string& file, int w, int h, host::headless::Picture& out,
                           std::string&) {
        out.w = w;
        out.h = h;
        out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        // The button spans x 100 to 300 and y 100 to 160. The title at x 280, y 90 to 130 cuts
        // into it, and at x 400 it is clear. The caption lies wholly inside the button, yet the
        // clear picture has to hold: its list {2, 1} has the button's 1 in it, while the title's
        // {3} shares nothing with either.
        out.boxes = {{host::DrawnBox::Kind::Button, "Play", {1}, 100, 100, 200, 60},
                     {host::DrawnBox::Kind::Text, "playCaption", {2, 1}, 150, 110, 100, 40},
                     {host::DrawnBox::Kind::Text, "title", {3}, file == "clash.png" ? 280.0f : 400.0f, 90, 100, 40}};
        return true;
    };
    auto runWith = [&](const std::string& text) {
        std::ostringstream out, err;
        const int code = host::headless::run(game::makeGame(), {script("a.play", text)}, out, err, photographer);
        return Result{code, out.str(), err.str()};
    };
    EXPECT_EQ(runWith("load 1lvl\nframes 1\nscreenshot clear.png\nexpect apart\n").code, kAllHeld);
    const Result clash = runWith("load 1lvl\nframes 1\nscreenshot clash.png\nexpect apart\n");
    EXPECT_EQ(clash.code, kExpectationFailed);
    EXPECT_NE(clash.err.find("a.play:4: expected apart, got Play (button at 100, 100, 200 x 60) meets title (text at "
                             "280, 90, 100 x 40)"),
              std::string::npos)
        << clash.err;
    // As with pixels, apart has nothing to look at before the first screenshot, so the script is
    // at fault and the result is not a failed expectation.
    const Result early = runWith("load 1lvl\nexpect apart\n");
    EXPECT_EQ(early.code, kBadInput);
    EXPECT_EQ(runWith("load 1lvl\nframes 1\nscreenshot clear.png\nexpect apart now\n").code, kBadInput);
}

TEST_F(Driver, EmptyAndCommentOnlyScriptsHold) {
    EXPECT_EQ(runText("").code, kAllHeld);
    // A script with no commands holds, since nothing in it failed. The last line has no newline,
    // which must not matter.
    EXPECT_EQ(runText("# nothing\n\n   \n# at all").code, kAllHeld);
}

// ---------------------------------------------------------------- command line

TEST_F(Driver, BadCommandLineExitsTwo) {
    // The script itself is good, so whatever is refused below is refused for the command line
    // alone.
    const std::string s = script("ok.play", "frames 1\n");
    // In order: no arguments at all, --store without its value before and after a script, --store
    // given twice, a store but no script, and an unknown option. Each answer must include the
    // usage.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--store"},
        {s, "--store"},
        {"--store", "a.db", "--store", "b.db", s},
        {"--store", "a.db"},  // no script
        {"--fast", s},
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.code, kBadInput) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: bombcube --headless"), std::string::npos) << r.err;
    }
}

TEST_F(Driver, UnreadableScriptExitsTwo) {
    const std::string missing = (dir_ / "missing.play").string();
    Result r = run({missing});
    EXPECT_EQ(r.code, kBadInput);
    EXPECT_EQ(r.err.rfind(missing + ": ", 0), 0u) << r.err;

    // A directory exists, so checking only that the path is there would let it through.
    r = run({dir_.string()});
    EXPECT_EQ(r.code, kBadInput);
    EXPECT_EQ(r.err.rfind(dir_.string() + ": ", 0), 0u) << r.err;
}

// What is not a small regular file is refused before any of it is read: a
// device that never ends would otherwise be read until memory runs out.
TEST_F(Driver, AScriptThatIsNotASmallRegularFileExitsTwo) {
    // Opening a pipe for reading waits until someone writes to it. Nobody does here, so a driver
    // that opened the file before looking at its kind would hang this test.
    const fs::path fifo = dir_ / "pipe.play";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // big is a single comment of 4194305 bytes, harmless in content, so only its size can refuse
    // it. limit is 4194303 blanks and a newline, 4194304 bytes in all, and is still read.
    const std::string big = script("big.play", std::string((4u << 20) + 1, '#'));
    const std::string limit = script("limit.play", std::string((4u << 20) - 1, ' ') + "\n");
    // /dev/null would read as an empty script, which holds, so kBadInput here shows that the kind
    // of file is checked and not just what comes out of it.
    for (const std::string& file : {std::string("/dev/zero"), std::string("/dev/null"), fifo.string(), big}) {
        const Result r = run({file});
        EXPECT_EQ(r.code, kBadInput) << file;
        EXPECT_EQ(r.err.rfind(file + ": ", 0), 0u) << r.err;
    }
    const Result r = run({limit});
    EXPECT_EQ(r.code, kAllHeld) << "a script of just under 4 MB is read: " << r.err.substr(0, 200);
}

// A recording of a long session is as large as the game makes it: a file that
// begins with a recording's first line is read up to 64 MB.
TEST_F(Driver, ARecordingIsReadUpTo64MegabytesAndOtherScriptsUpTo4) {
    const std::string header = "# bombcube 0.1-test: a recorded session; replay it with bombcube --headless\n";
    // Makes a file of exactly size bytes: the first line, one valid command, blanks, and a final
    // newline. size must be larger than the text put in front, or resize would cut the command
    // off.
    auto padded = [&](const std::string& first, std::size_t size) {
        std::string text = first + "seed 3\n";
        text.resize(size - 1, ' ');
        return text + "\n";
    };
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* says;
    };
    // The larger limit needs the recording's header at the very start. Neither another comment
    // that begins with "# bombcube" nor the header on the second line earns it. At the limit
    // itself, 64 << 20 bytes, a recording is still read, and one byte more is refused.
    const std::vector<Case> cases = {
        {"recording of 5 MB", padded(header, 5u << 20), kAllHeld, ""},
        {"recording of 64 MB", padded(header, 64u << 20), kAllHeld, ""},
        {"recording past 64 MB", padded(header, (64u << 20) + 1), kBadInput, "larger than 64 MB"},
        {"script of 5 MB", padded("# bombcube notes\n", 5u << 20), kBadInput, "larger than 4 MB"},
        {"header not on the first line", padded("\n" + header, 5u << 20), kBadInput, "larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run({script("r.play", c.text)});
        EXPECT_EQ(r.code, c.code) << r.err.substr(0, 300);
        // An empty text is found in any string, so for the cases that hold only the code above is
        // checked.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
    }
}

// What the script or the command line holds reaches the terminal escaped, and
// a few hundred bytes of it at most.
TEST_F(Driver, TextFromOutsideIsShownEscapedAndShort) {
    // An escape sequence that sets the title of many terminals: if it reached the terminal
    // unchanged, a script's text could act on the window instead of being shown.
    const std::string osc = "\x1b]0;X\x07";
    const std::string named = script("e\x1b[31m.play", "frames 1\njump\n");
    // The bytes arrive by every way in: as a command, a key, a value, a file name and an option.
    // The two scripts of nearly 4 MB are each mostly one long word. Escaped in full, at four
    // characters a byte, it would fill some 16 MB, so the message must be cut short.
    const std::vector<std::vector<std::string>> cases = {
        {script("a.play", "frames 1\n" + osc + "\n")},
        {script("b.play", "pref " + osc + " 1\n")},
        {script("c.play", "set SpawnBombs.score \"" + osc + "\"\n")},
        {script("d.play", "frames " + std::string((4u << 20) - 100, '\x1b') + "\n")},
        {script("e.play", std::string((4u << 20) - 100, '\x9b') + "\n")},
        {named},
        {"--" + osc, named},
        {script("f.play", "\"" + osc + std::string(1000, 'x') + "\"\n")},
    };
    for (const auto& args : cases) {
        const Result r = run(args);
        SCOPED_TRACE(testing::PrintToString(r.err.substr(0, 300)));
        EXPECT_EQ(r.code, kBadInput);
        EXPECT_LT(r.err.size(), 1000u);
        for (const char c : r.err) {
            // char may be signed, in which case a byte such as 0x9b would be negative. Made
            // unsigned, it is compared as 155 and caught by the upper bound.
            const auto b = static_cast<unsigned char>(c);
            EXPECT_TRUE(c == '\n' || (b >= 0x20 && b < 0x7f)) << "byte " << int(b);
        }
        // The odd bytes must be shown in escaped form, not quietly dropped, so that the reader can
        // see what the script holds.
        EXPECT_NE(r.err.find("\\x"), std::string::npos);
    }
}

// ---------------------------------------------------------------- failed expectations

struct Failing {
    const char* line;
    const char* message;
};

TEST_F(Driver, FailedExpectationExitsOneWithExpectedAndGot) {
    // The message repeats the line's own words and then the value found. A word with a blank in it
    // gets its quotes back, as the opened case shows. Floats must agree within 1e-4: 7.8402 is
    // 0.0002 away from 7.84 and fails, and so does 0.4985 against 0.498.
    const std::vector<Failing> cases = {
        {"expect pref Level 5", "expected pref Level 5, got 0"},
        {"expect pref Money 1..3", "expected pref Money 1..3, got 0"},
        {"expect field PolAnimation.firstWALLcolor 0", "expected field PolAnimation.firstWALLcolor 0, got 2"},
        {"expect field RedBomb.lose true", "expected field RedBomb.lose true, got false"},
        {"expect field PlayerMovingCube.mousPPX 7.8402", "expected field PlayerMovingCube.mousPPX 7.8402, got 7.84"},
        {"expect field MoneyParticle.psMoney player", "expected field MoneyParticle.psMoney player, got null"},
        {"expect field Boss.my 1 0.4985 0 1", "expected field Boss.my 1 0.4985 0 1, got (1, 0.498, 0, 1)"},
        {"expect timescale 0.5", "expected timescale 0.5, got 1"},
        {"expect adverts rewardedVideo 1", "expected adverts rewardedVideo 1, got 0"},
        {"expect opened \"https://example.org/a b\"", "expected opened \"https://example.org/a b\", got nothing"},
        {"expect scene 1lvl", "expected scene 1lvl, got no scene"},
    };
    for (const auto& c : cases) {
        // The third line would fail too. As err has to equal one message exactly, the check below
        // also shows that the run ended at the first failure.
        const Result r = runText(std::string("frames 1\n") + c.line + "\nexpect pref Level 99\n");
        EXPECT_EQ(r.code, kExpectationFailed) << c.line;
        EXPECT_EQ(r.err, dir_.string() + "/s.play:2: " + c.message + "\n") << c.line;
    }
}

TEST_F(Driver, HeldExpectationsOfAFreshGame) {
    // Each value is read as the game starts with it, then changed, then read again, all without a
    // frame or a scene. That shows that prefs, fields, time scale and ads can be used before any
    // load. Making an ad ready leaves the adverts number at 0.
    const Result r = runText(
        "expect pref Level 0\n"
        "expect pref Money -1..1\n"
        "pref Money 7\n"
        "expect pref Money 7\n"
        "expect pref Money 0..10\n"
        "expect field PolAnimation.firstWALLcolor 2\n"
        "set PolAnimation.firstWALLcolor 0\n"
        "expect field PolAnimation.firstWALLcolor 0\n"
        "expect field PolAnimation.firstWALLcolor -1..1\n"
        "set RedBomb.lose true\n"
        "expect field RedBomb.lose true\n"
        "expect field PlayerMovingCube.mousPPX 7.84005\n"  // within 1e-4
        "set PlayerMovingCube.mousPPX 1.45\n"
        "expect field PlayerMovingCube.mousPPX 1.45\n"
        "expect field MoneyParticle.psMoney null\n"
        "expect field Boss.my 1 0.49805 0 1\n"
        "set Boss.my 0 0.25 1 1\n"
        "expect field Boss.my 0 0.25 1 1\n"
        "expect timescale 1\n"
        "ads supported\nads ready rewardedVideo yes\nads result 1\nseed 42\n"
        "expect adverts rewardedVideo 0\n");
    EXPECT_EQ(r.code, kAllHeld) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(Driver, EachScriptGetsAFreshGameAndTheFieldsComeBack) {
    const std::string before = fieldNow("PolAnimation.firstWALLcolor");
    const std::string loseBefore = fieldNow("RedBomb.lose");
    // The first script sets this field to true. If it were true already, that would change nothing
    // and the test could not see whether it is put back.
    ASSERT_EQ(loseBefore, "false");
    const std::string first = script("first.play",
                                     "pref Money 9\nset PolAnimation.firstWALLcolor 0\nset RedBomb.lose true\n"
                                     "load 1lvl\nframes 1\nexpect scene 1lvl\n");
    // The expected colour is the value read before the run, so this script holds only if the
    // change made by the first one was undone in between.
    const std::string second = script("second.play",
                                      "expect pref Money 0\nexpect field PolAnimation.firstWALLcolor " + before +
                                          "\nexpect field RedBomb.lose false\nexpect scene 1lvl\n");
    const Result r = run({first, second});
    // The failure is wanted: it proves that the scene loaded by the first script is gone, while
    // the exact message below proves that the three expectations before it held.
    EXPECT_EQ(r.code, kExpectationFailed);
    // Only the last line of the second script fails: its game has no scene yet.
    EXPECT_EQ(r.err, second + ":4: expected scene 1lvl, got no scene\n");
    EXPECT_EQ(fieldNow("PolAnimation.firstWALLcolor"), before);
    EXPECT_EQ(fieldNow("RedBomb.lose"), loseBefore);
}

// Every field the game registers is one the driver can name, and every one a
// script changes is back at its first value for the next script and after the run.
TEST_F(Driver, EveryFieldIsKnownAndPutBackBetweenScripts) {
    const host::GameSetup setup = game::makeGame();
    // The count is exact, so registering a new field means changing this number too. It is an
    // ASSERT because the loops below would pass over missing fields without a word.
    ASSERT_EQ(setup.fields.size(), 63u);  // the table's size: a field dropped at link time shows here
    std::string change, back;
    std::vector<std::string> firstValues;
    for (const game::Field& f : setup.fields) {
        const std::string now = game::fieldText(f);
        firstValues.push_back(now);
        // other is a value sure to differ from the present one, and stays empty for kinds a script
        // cannot set. want is what the second script expects to find again.
        std::string other, want = now;
        if (std::holds_alternative<bool*>(f.ptr)) {
            other = now == "true" ? "false" : "true";
        } else if (std::holds_alternative<std::int32_t*>(f.ptr)) {
            other = now == "7" ? "8" : "7";
        } else if (std::holds_alternative<float*>(f.ptr)) {
            // 0.5 and 0.25 are exact in binary, so they come back from the script as the same text
            // and the same value.
            other = now == "0.5" ? "0.25" : "0.5";
        } else if (auto* c = std::get_if<host::Color*>(&f.ptr)) {
            // fieldText shows a colour in brackets with commas, which a script does not take, so
            // want is spelt as four plain numbers. to_string keeps six decimals, and what it
            // rounds off is far below the 1e-4 allowed.
            other = "0.125 0.25 0.375 0.5";
            want = std::to_string((*c)->r) + " " + std::to_string((*c)->g) + " " + std::to_string((*c)->b) + " " +
                   std::to_string((*c)->a);
        }
        if (!other.empty()) {
            change += "set " + f.name + " " + other + "\nexpect field " + f.name + " " + other + "\n";
        } else {
            change += "load 1lvl\nframes 1\n";  // a handle the game sets: the level sets some
        }
        back += "expect field " + f.name + " " + want + "\n";
    }
    // Both scripts go into one run: the first changes the fields, and the second checks that they
    // were put back before it began. The loop after it then reads the same fields once the run is
    // over.
    const Result r = run({script("change.play", change), script("back.play", back)});
    EXPECT_EQ(r.code, kAllHeld) << r.err;
    for (std::size_t i = 0; i < setup.fields.size(); ++i)
        EXPECT_EQ(game::fieldText(setup.fields[i]), firstValues[i]) << setup.fields[i].name;
}

TEST_F(Driver, StopsAtTheFirstFailure) {
    const std::string first = script("first.play", "expect pref Level 1\nprint prefs\n");
    const std::string second = script("second.play", "print prefs\n");
    const Result r = run({first, second});
    EXPECT_EQ(r.code, kExpectationFailed);
    // Two prints could have written here, the rest of the first script and the whole second one,
    // so an empty out shows that neither was played.
    EXPECT_EQ(r.out, "");
}

TEST_F(Driver, StoreFileCarriesValuesAcrossScriptsAndRuns) {
    const std::string db = (dir_ / "profile.db").string();
    const std::string write = script("write.play", "pref Money 9\npref Level 3\n");
    const std::string read = script("read.play", "expect pref Money 9\nexpect pref Level 3\n");
    // Within one run the values could still come from memory. The second run has nothing but the
    // file to take them from, and it also checks that --store may follow the script.
    Result r = run({"--store", db, write, read});
    EXPECT_EQ(r.code, kAllHeld) << r.err;
    r = run({read, "--store", db});
    EXPECT_EQ(r.code, kAllHeld) << r.err;
    // Without the store, the same script sees an empty one.
    r = run({read});
    // The script is well formed and simply finds other values, so this is a failed expectation and
    // not bad input.
    EXPECT_EQ(r.code, kExpectationFailed);
}

// ---------------------------------------------------------------- scene commands

TEST_F(Driver, SceneCommandsNeedAScene) {
    // The names all belong to 1lvl, so only the missing frame is to blame. Even the expect lines
    // give kBadInput, because without a scene there is nothing to compare.
    for (const char* line : {"press player", "release player", "tap player", "drag player 0 0", "move player 0 0",
                             "scale player 1 1 1", "spawn RedBomb 0 0", "expect shown player", "expect text player x",
                             "expect pos player 0 0", "expect color player 1 1 1 1", "expect live RedBomb 0"}) {
        // A load only takes effect at the next frame.
        const Result r = runText(std::string("load 1lvl\n") + line + "\n");
        EXPECT_EQ(r.code, kBadInput) << line;
        EXPECT_EQ(r.err, dir_.string() + "/s.play:2: no scene loaded\n") << line;
    }
}

TEST_F(Driver, UnknownNamesInTheSceneExitTwo) {
    // These names can be checked only against a loaded scene, so unlike an unknown field or key
    // they are found while the script is played. Here says is the whole message after the place.
    // The last two name an object that exists but lacks the part asked about.
    const std::vector<BadLine> cases = {
        {"tap nobody", "unknown object \"nobody\" in scene 1lvl"},
        {"expect shown nobody", "unknown object \"nobody\" in scene 1lvl"},
        {"spawn Nothing 0 0", "unknown template \"Nothing\" in scene 1lvl"},
        {"expect spawned Nothing 0", "unknown template \"Nothing\" in scene 1lvl"},
        {"expect text pol \"x\"", "pol has no text element"},
        {"expect emitted pol 0", "pol has no particle effect"},
    };
    for (const auto& c : cases) {
        const Result r = runText(std::string("load 1lvl\nframes 1\n") + c.line + "\n");
        EXPECT_EQ(r.code, kBadInput) << c.line;
        EXPECT_EQ(r.err, dir_.string() + "/s.play:3: " + c.says + "\n") << c.line;
    }
}

TEST_F(Driver, MoveScaleAndPositionsOfTheLevel) {
    // A star accepts any value on its axis, and a third number for pos is the tolerance: 1.55 is
    // 0.05 from 1.5 and holds within 0.06. The scale's third number may be left out. move and
    // scale act at once, with no frame in between. The last line fails on purpose, as 1.6 is 0.1
    // away with only 0.05 allowed, to show how star and tolerance are printed.
    Result r = runText(
        "load 1lvl\nframes 1\n"
        "move player 1.5 -2\n"
        "expect pos player 1.5 -2\n"
        "expect pos player 1.5 *\n"
        "expect pos player 1.55 -2 0.06\n"
        "scale player 0.5 0.5 1\n"
        "expect scale player 0.5 0.5 1\n"
        "expect scale player 0.5 0.5\n"
        "expect pos player 1.6 * 0.05\n");
    EXPECT_EQ(r.code, kExpectationFailed);
    EXPECT_EQ(r.err, dir_.string() + "/s.play:10: expected pos of player (1.6, *) within 0.05, got (1.5, -2)\n");

    r = runText("load 1lvl\nframes 1\nscale player 0.5 0.5 1\nexpect scale player 0.5 0.6 1\n");
    EXPECT_EQ(r.code, kExpectationFailed);
    EXPECT_EQ(r.err, dir_.string() + "/s.play:4: expected scale of player (0.5, 0.6, 1), got (0.5, 0.5, 1)\n");
}

TEST_F(Driver, PrintsGoToOut) {
    // prefs and fields are printed before the load, as they need no scene, while objects waits for
    // the frame that brings the level in. Each print starts with a heading that gives the script's
    // place, followed by rows indented by two spaces.
    const Result r = runText("pref Money 5\nprint prefs\nprint fields\nload 1lvl\nframes 1\nprint objects\n");
    EXPECT_EQ(r.code, kAllHeld) << r.err;
    EXPECT_NE(r.out.find("s.play:2: prefs\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Money 5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  PolAnimation.firstWALLcolor 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("s.play:6: objects of 1lvl\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  player "), std::string::npos) << r.out;
}

}  // namespace
