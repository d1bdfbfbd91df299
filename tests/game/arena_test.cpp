// The moving arena, watched over many wall steps: whatever the draws, each
// step moves at most one of the floor and the walls along its clip, a
// repeated draw plays its clip again from the start, the cube rides the
// floor, and wall colours change only on a colour step.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arena/CameraShaking.h"
#include "arena/PolAnimation.h"
#include "arena/Spike.h"
#include "host/game.h"
#include "level/PlayerMovingCube.h"
#include "level/SpawnBombs.h"
#include "tests/game/level_scene_test.h"

namespace {

using game::PolAnimation;

// The tutorial drops no bombs, so nothing but the arena moves; the level the
// floor reads is set by hand.
class MovingArena : public tutorial::LevelSceneTest {
protected:
    void open(std::int32_t level) {
        openLevel();
        game::SpawnBombs::level = level;
        pol = game.findByName("pol");
        wall1 = game.findByName("wall1");
        wall2 = game.findByName("wall2");
        cube = game.findByName("player");
        barier = game.findByName("barier");
        ASSERT_TRUE(pol && wall1 && wall2 && cube && barier);
    }
    // Which one moves after a wall step: 0 floor, 1 wall 1, 2 wall 2, 3 none.
    int moving() const {
        const int p = pol->animator()->getInteger("pol"), w1 = wall1->animator()->getInteger("wall1"),
                  w2 = wall2->animator()->getInteger("wall2");
        EXPECT_LE((p == 0) + (w1 == 0) + (w2 == 0), 1) << "one move at a time";
        return p == 0 ? 0 : w1 == 0 ? 1 : w2 == 0 ? 2 : 3;
    }
    // How far each one is from rest.
    float floorUp() const { return pol->position().y - -8.5f; }
    float wall1In() const { return 15.44f - wall1->position().x; }
    float wall2In() const { return wall2->position().x - -15.34f; }
    void frames(int n) {
        for (int k = 0; k < n; ++k) game.frame();
    }

    host::Object *pol = nullptr, *wall1 = nullptr, *wall2 = nullptr, *cube = nullptr, *barier = nullptr;
};

TEST_F(MovingArena, EachStepMovesOneAlongItsClipAndARepeatedDrawStartsItAgain) {
    open(3);
    game.frame();  // the first wall step runs in this frame's tick
    int repeats = 0, moves = 0, last = -1;
    for (int step = 0; step < 24; ++step) {
        const int m = moving();
        SCOPED_TRACE("step " + std::to_string(step) + " moves " + std::to_string(m));
        EXPECT_EQ(game::CameraShaking::shouldShake, m != 3) << "a move starts with a shake";
        if (m == 2) {
            EXPECT_TRUE(game::Spike::shouldAnimSpike1);
        }
        if (m != 3) ++moves;
        if (m != 3 && m == last) ++repeats;
        last = m;
        // Its first key shows in the step's frame, from rest.
        EXPECT_NEAR(floorUp() + wall1In() + wall2In(), 0, 1e-4);
        const float share[] = {0.5f, 1, 1, 0.5f};  // at 1, 2.5, 3 and 4 s
        const int at[] = {60, 150, 180, 240};
        int done = 0;
        for (int k = 0; k < 4; ++k) {
            frames(at[k] - done);
            done = at[k];
            EXPECT_NEAR(floorUp(), m == 0 ? share[k] : 0, 1e-3);
            EXPECT_NEAR(wall1In(), m == 1 ? 2 * share[k] : 0, 1e-3);
            EXPECT_NEAR(wall2In(), m == 2 ? 2 * share[k] : 0, 1e-3);
            // The cube rides the floor. Read by frame ticks, which come before the
            // animators' step: on the hold, the bounds follow the walls and the
            // big barrier keeps 11 above the floor.
            EXPECT_NEAR(cube->position().y, -3 + floorUp(), 1e-4);
            if (k == 1) {
                EXPECT_NEAR(game::PlayerMovingCube::mousPPX, 7.84f - wall1In(), 1e-3);
                EXPECT_NEAR(game::PlayerMovingCube::mous_PPX, -7.84f + wall2In(), 1e-3);
                EXPECT_NEAR(barier->position().y, 2.5f + floorUp(), 1e-3);
            }
        }
        frames(299 - done);
        EXPECT_EQ(moving(), m) << "the reset call comes with the next step";
        frames(1);
    }
    EXPECT_GE(moves, 12);
    EXPECT_GE(repeats, 1) << "the run should include a repeated move";
}

TEST_F(MovingArena, TheResetCallPutsTheMoverBackAtRestAndEndsTheShake) {
    open(3);
    game.frame();
    // Find a move followed by a rest step, which leaves the reset call alone.
    for (int step = 0; step < 40; ++step) {
        const int m = moving();
        frames(300);
        if (m != 3 && moving() == 3) {
            EXPECT_FALSE(game::CameraShaking::shouldShake);
            EXPECT_EQ(pol->animator()->getInteger("pol"), 1);
            EXPECT_EQ(wall1->animator()->getInteger("wall1"), 1);
            EXPECT_EQ(wall2->animator()->getInteger("wall2"), 1);
            frames(150);
            EXPECT_NEAR(floorUp() + wall1In() + wall2In(), 0, 1e-4);
            return;
        }
    }
    ADD_FAILURE() << "no move followed by a rest";
}

TEST_F(MovingArena, BelowLevelThreeNothingMovesAndBelowFourNoWallReddens) {
    for (std::int32_t level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        open(level);
        frames(60 * 30);
        if (level < 3) {
            EXPECT_EQ(moving(), 3);
            EXPECT_NEAR(floorUp() + wall1In() + wall2In(), 0, 1e-6);
        }
        EXPECT_EQ(PolAnimation::firstWALLcolor, 2);
        EXPECT_EQ(PolAnimation::secondWALLcolor, 2);
    }
}

TEST_F(MovingArena, AtLevelFourAWallTurnsRedOnlyOnAColourStep) {
    open(4);
    int reddened = 0;
    std::int32_t was1 = PolAnimation::firstWALLcolor, was2 = PolAnimation::secondWALLcolor;
    for (int f = 0; f < 60 * 120; ++f) {
        game.frame();
        // Colour steps run every 7 s from the first tick (frame 0 here).
        const bool colourStep = f % 420 == 0;
        for (auto [now, was] : {std::pair{PolAnimation::firstWALLcolor, was1},
                                std::pair{PolAnimation::secondWALLcolor, was2}}) {
            if (now == 0 && was != 0) {
                EXPECT_TRUE(colourStep) << "frame " << f;
                ++reddened;
            }
        }
        was1 = PolAnimation::firstWALLcolor;
        was2 = PolAnimation::secondWALLcolor;
    }
    EXPECT_GE(reddened, 3);
}

}  // namespace
