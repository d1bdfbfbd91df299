// A recording's text: inputs at the frames they came on, an advert's result in
// force from the frame that showed it, and a bounded size.
#include <gtest/gtest.h>

#include "host/recording.h"

namespace {

TEST(Recording, InputsComeAtTheirFramesAndTheEndAfterTheLastFrame) {
    host::Recording r;
    r.header("seed 3");
    r.header("start");
    r.input(0, "viewport 1280 720");
    r.input(5, "pointer down 1 2");
    r.input(5, "pointer up 1 2");
    r.input(2'500'000, "key M");
    r.footer("expect scene 1lvl");
    EXPECT_EQ(r.text(2'500'010),
              "seed 3\nstart\nviewport 1280 720\nframes 5\npointer down 1 2\npointer up 1 2\n"
              // One command runs at most a million frames.
              "frames 1000000\nframes 1000000\nframes 499995\nkey M\nframes 10\nexpect scene 1lvl\n");
}

TEST(Recording, OfTheMovesBeforeAFrameOnlyTheLastIsKept) {
    host::Recording r;
    r.input(1, "pointer move 1 1");
    r.input(1, "pointer move 2 2");
    r.input(1, "pointer down 2 2");
    r.input(1, "pointer move 3 3");  // after the press, the last move of the run counts
    r.input(1, "pointer move 4 4");
    r.input(2, "pointer move 5 5");
    EXPECT_EQ(r.text(3), "frames 1\npointer move 2 2\npointer down 2 2\npointer move 4 4\nframes 1\n"
                         "pointer move 5 5\nframes 1\n");
}

TEST(Recording, AnAdvertsResultStandsBeforeTheFrameThatShowedIt) {
    host::Recording r;
    r.input(3, "pointer down 1 1");
    r.input(4, "pointer up 1 1");  // came while the advert showed, after frame 4 began it
    r.advertResult(3, 1);          // known only when the advert closed
    EXPECT_EQ(r.text(6), "frames 3\npointer down 1 1\nads result 1\nframes 1\npointer up 1 1\nframes 2\n");
}

TEST(Recording, ASessionPastTheLimitKeepsItsStartAndIsNotCheckedAtTheEnd) {
    host::Recording r(160);
    r.header("seed 1");
    for (int i = 0; i < 20; ++i) r.input(static_cast<std::uint64_t>(i), "key M");
    r.footer("expect pref Sound 0");
    const std::string t = r.text(100);
    EXPECT_LE(t.size(), 160u);
    EXPECT_EQ(t.rfind("seed 1\n", 0), 0u);
    EXPECT_NE(t.find("# cut here"), std::string::npos);
    EXPECT_EQ(t.find("expect"), std::string::npos);
}

// The limit counts every line the text holds, the "frames N" lines between the
// inputs too: a pointer that moves in every frame writes as many of those.
TEST(Recording, TheTextIsNeverLongerThanTheLimit) {
    for (std::size_t limit = 100; limit <= 1200; limit += 37) {
        SCOPED_TRACE(limit);
        host::Recording r(limit);
        r.header("# a header line");
        for (std::uint64_t f = 1; f <= 60; ++f) {
            r.input(f * 3, "pointer move " + std::to_string(f) + " 2");
            r.input(f * 3, "pointer move " + std::to_string(f) + " 3");
            // An advert's result lands between earlier inputs, splitting a run of frames.
            if (f % 7 == 0) r.advertResult(f * 3 - 5, 1);
        }
        r.footer("expect scene MainMenu");
        const std::string whole = r.text(2'500'000);
        EXPECT_LE(whole.size(), limit);
        EXPECT_EQ(r.cut(), whole.find("# cut here") != std::string::npos);
        EXPECT_EQ(r.cut(), whole.find("expect scene") == std::string::npos);
    }
    // Nothing cut when the whole session fits (with room kept for the line that would say it was cut).
    auto session = [](host::Recording& r) {
        r.header("seed 1");
        for (std::uint64_t f = 0; f < 100; ++f) r.input(f * 2, "pointer move 1 " + std::to_string(f));
        r.footer("expect scene Intro");
        return r.text(1'000'300);
    };
    host::Recording unbounded;
    const std::string text = session(unbounded);
    host::Recording fits(text.size() + 80);
    EXPECT_EQ(session(fits), text);
    EXPECT_FALSE(fits.cut());
}

}  // namespace
