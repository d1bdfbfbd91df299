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
    host::Recording r(64);
    r.header("seed 1");
    for (int i = 0; i < 20; ++i) r.input(static_cast<std::uint64_t>(i), "key M");
    r.footer("expect pref Sound 0");
    const std::string t = r.text(100);
    EXPECT_LE(t.size(), 64u + 200u);
    EXPECT_EQ(t.rfind("seed 1\n", 0), 0u);
    EXPECT_NE(t.find("# cut here"), std::string::npos);
    EXPECT_EQ(t.find("expect"), std::string::npos);
}

}  // namespace
