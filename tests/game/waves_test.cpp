// The bomb waves of the level director in a bare scene: the director alone,
// with five templates that only record where and when they were made. No
// physics, no other script, so the score stays where a test puts it and the
// director is the only user of the random source: a second source with the
// same seed replays every draw the waves make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "arena/ChangeBombsButton.h"
#include "arena/TimeBomb.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/random.h"
#include "host/web.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "profile/Fields.h"

namespace {

using game::SpawnBombs;

constexpr std::uint64_t kSeed = 4242;

struct Spawn {
    std::uint64_t frame;  // frame number, the load frame being 0
    int entry;            // index into the director's bomb list
    host::Vec3 at;
};

class Waves : public ::testing::Test {
protected:
    Waves() : game_({prefs_, ads_, web_}, {{"1lvl", [this](host::Game& g) { build(g); }}}) {
        game_.random().reseed(kSeed);
        // Whatever an earlier test left: a run under way, not lost, not paused.
        game::RedBomb::lose = false;
        game::PauseButton::pause = false;
        game::ChangeBombsButton::isChangerActive = false;
        game::TimeBomb::isActive = false;
    }
    ~Waves() override { fields_.restore(); }

    // Loads the scene at `level`; the level start runs in the first frame.
    void start(std::int32_t level) {
        prefs_.set("Level", level);
        game_.loadScene("1lvl");
        loadFrame_ = game_.frameCount();
        game_.frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game_.frame();
    }
    // The frames at which steps dropped bombs, with the bombs of each.
    std::vector<std::pair<std::uint64_t, int>> steps() const {
        std::vector<std::pair<std::uint64_t, int>> out;
        for (const Spawn& s : spawns_) {
            if (out.empty() || out.back().first != s.frame) out.emplace_back(s.frame, 0);
            ++out.back().second;
        }
        return out;
    }

    game::FieldSnapshot fields_;  // every class-wide field as the test found it
    host::MemoryPrefs prefs_;
    host::ScriptedAds ads_;
    host::RecordingWeb web_;
    host::Game game_;
    std::vector<Spawn> spawns_;
    std::uint64_t loadFrame_ = 0;

private:
    void build(host::Game& g) {
        host::ObjectDef d;
        d.name = "SpawnBombs";
        SpawnBombs& sb = g.create(d).add<SpawnBombs>();
        for (int entry = 0; entry < 5; ++entry)
            sb.bombs.push_back(g.addTemplate(
                {"B" + std::to_string(entry), [this, entry](host::Game& game, host::Vec3 at) -> host::Object& {
                     spawns_.push_back({game.frameCount() - loadFrame_, entry, at});
                     host::ObjectDef b;
                     b.position = at;
                     host::Object& o = game.create(b);
                     o.destroy();  // nothing to keep: the record is all a test reads
                     return o;
                 }}));
    }
};

// ---------------------------------------------------------------- pace

struct PaceCase {
    std::int32_t level;
    std::int32_t score;      // put in place after the level start
    int firstPhaseFrames;    // frames of the level's first wait, which began at the start of frame 0
    int framesPerStep;       // of the phase the score selects
    int bombsPerStep;
};

class Pace : public Waves, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, StepsComeAtThePhasesBeatWithItsBombs) {
    const PaceCase c = GetParam();
    start(c.level);
    ASSERT_EQ(steps().size(), 1u) << "the first bomb falls at the level start";
    EXPECT_EQ(steps()[0].first, 0u);
    SpawnBombs::score = c.score;
    frames(c.firstPhaseFrames + 12 * c.framesPerStep);
    const auto s = steps();
    ASSERT_EQ(s.size(), 14u);
    // The first wait began at the start of the load frame, so it ends in the
    // frame before the one a later wait of the same length would.
    EXPECT_EQ(s[1].first, static_cast<std::uint64_t>(c.firstPhaseFrames - 1));
    for (std::size_t k = 1; k < s.size(); ++k) {
        EXPECT_EQ(s[k].second, c.bombsPerStep) << "step " << k;
        if (k > 1) {
            EXPECT_EQ(s[k].first - s[k - 1].first, static_cast<std::uint64_t>(c.framesPerStep)) << "step " << k;
        }
    }
}

// Both sides of every bound: level 1's bounds are "at most", the others' "below".
INSTANTIATE_TEST_SUITE_P(EveryPhase, Pace,
                         ::testing::Values(PaceCase{1, 0, 90, 90, 1}, PaceCase{1, 5, 90, 90, 1},
                                           PaceCase{1, 6, 90, 24, 1}, PaceCase{1, 50, 90, 24, 1},
                                           PaceCase{1, 51, 90, 18, 2}, PaceCase{1, 100, 90, 18, 2},
                                           PaceCase{1, 101, 90, 18, 3}, PaceCase{1, 200, 90, 18, 3},
                                           PaceCase{2, 200, 9, 9, 1}, PaceCase{2, 249, 9, 9, 1},
                                           PaceCase{2, 250, 9, 5, 1}, PaceCase{2, 349, 9, 5, 1},
                                           PaceCase{2, 350, 9, 3, 1}, PaceCase{2, 499, 9, 3, 1},
                                           PaceCase{3, 500, 4, 4, 1}, PaceCase{3, 649, 4, 4, 1},
                                           PaceCase{3, 650, 4, 3, 1}, PaceCase{3, 799, 4, 3, 1},
                                           PaceCase{4, 800, 3, 3, 1}, PaceCase{4, 999, 3, 3, 1},
                                           PaceCase{4, 1000, 3, 3, 1}, PaceCase{4, 1199, 3, 3, 1}));

struct EndCase {
    std::int32_t level;
    std::int32_t score;  // the first score at which the wave no longer drops
};

class End : public Waves, public ::testing::WithParamInterface<EndCase> {};

TEST_P(End, TheWaveEndsAtTheLevelsEndScore) {
    const EndCase c = GetParam();
    start(c.level);
    frames(80);
    const std::size_t made = spawns_.size();
    // Level 1 waits 1.5 s before its second test, and a score past a
    // threshold reloads the scene 1.25 s later: put the score in place late
    // enough for the test to come before the reload.
    SpawnBombs::score = c.score;
    frames(60);
    EXPECT_EQ(spawns_.size(), made);
    EXPECT_EQ(game_.runningSequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, End,
                         ::testing::Values(EndCase{1, 201}, EndCase{2, 500}, EndCase{3, 800}, EndCase{4, 1200},
                                           EndCase{4, 2147483647}));

TEST_F(Waves, ALostRunEndsTheWaveAtItsNextTest) {
    start(2);
    frames(30);
    const std::size_t made = spawns_.size();
    game::RedBomb::lose = true;
    frames(9);
    EXPECT_EQ(spawns_.size(), made);
    EXPECT_EQ(game_.runningSequences(), 0u);
    // Clearing the flag later does not bring the wave back.
    game::RedBomb::lose = false;
    frames(300);
    EXPECT_EQ(spawns_.size(), made);
}

// The old scene's last tick may leave the flag set; the new level still plays.
TEST_F(Waves, ALevelStartedAfterALossPlays) {
    for (const std::int32_t level : {1, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        spawns_.clear();
        game::RedBomb::lose = true;
        start(level);
        EXPECT_FALSE(game::RedBomb::lose);
        frames(300);
        EXPECT_FALSE(spawns_.empty());
    }
}

// ---------------------------------------------------------------- the changer

// Without the changer button in the scene nothing clears a flag left from an
// earlier scene: level 1 then ends its wave before the first bomb.
TEST_F(Waves, LevelOneStartedWithTheChangerRunningDropsNoBombAtAll) {
    game::ChangeBombsButton::isChangerActive = true;
    start(1);
    EXPECT_EQ(game_.runningSequences(), 0u);
    game::ChangeBombsButton::isChangerActive = false;
    frames(600);
    EXPECT_TRUE(spawns_.empty());
}

TEST_F(Waves, TheOtherLevelsKeepTheirBeatWhileTheChangerRunsAndDropAgainAfter) {
    for (const std::int32_t level : {2, 3, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        spawns_.clear();
        game::ChangeBombsButton::isChangerActive = true;
        start(level);
        frames(200);
        EXPECT_TRUE(spawns_.empty());
        EXPECT_EQ(game_.runningSequences(), 1u);
        game::ChangeBombsButton::isChangerActive = false;
        frames(60);
        const auto s = steps();
        ASSERT_GE(s.size(), 2u);
        const std::uint64_t beat = level == 2 ? 9 : level == 3 ? 4 : 3;
        // The silent steps kept the beat: the first bomb comes on it.
        EXPECT_EQ((s[0].first + 1) % beat, 0u) << "first bomb at frame " << s[0].first;
        EXPECT_LE(s[0].first, 200 + beat);
        EXPECT_EQ(s[1].first - s[0].first, beat);
    }
}

// ---------------------------------------------------------------- templates and places

// The template entry each level picks for a draw r: the rare ones at the
// lowest draws, the red bomb for the rest.
int entryFor(std::int32_t level, std::int32_t r) {
    switch (level) {
    case 2: return r == 0 ? 1 : r == 1 ? 2 : 0;
    case 3: return r == 0 ? 1 : r == 1 ? 2 : r == 2 ? 3 : 0;
    default: return r == 0 ? 1 : r <= 2 ? 2 : r <= 4 ? 3 : r == 5 ? 4 : 0;
    }
}

struct ReplayCase {
    std::int32_t level;
    std::int32_t score;   // held from the frame after the level start
    std::int32_t rFirst;  // the largest draw of the level's first phase
    std::int32_t rLater;  // and of the phase the score selects
};

class Replay : public Waves, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replay, EveryStepDrawsItsTemplateThenItsPlace) {
    const ReplayCase c = GetParam();
    start(c.level);
    SpawnBombs::score = c.score;
    frames(6000);
    ASSERT_GT(spawns_.size(), 600u);

    host::Random again(kSeed);
    std::vector<int> seen(5, 0);
    for (std::size_t k = 0; k < spawns_.size(); ++k) {
        const std::int32_t r = again.range(0, k == 0 ? c.rFirst : c.rLater);
        const float x = again.range(-7.84f, 7.84f);
        const Spawn& s = spawns_[k];
        ASSERT_EQ(s.entry, entryFor(c.level, r)) << "bomb " << k << ", r " << r;
        ASSERT_EQ(s.at.x, x) << "bomb " << k;
        ASSERT_EQ(s.at.y, 6.0f);
        ASSERT_EQ(s.at.z, 0.0f);
        ++seen[static_cast<std::size_t>(s.entry)];
    }
    // Only the level's templates appear.
    const int specials = c.level == 2 ? 2 : c.level == 3 ? 3 : 4;
    for (int e = 0; e < 5; ++e)
        if (e > specials) {
            EXPECT_EQ(seen[static_cast<std::size_t>(e)], 0) << "entry " << e;
        } else {
            EXPECT_GT(seen[static_cast<std::size_t>(e)], 0) << "entry " << e;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, Replay,
                         ::testing::Values(ReplayCase{2, 200, 66, 66}, ReplayCase{2, 300, 66, 66},
                                           ReplayCase{2, 400, 66, 66}, ReplayCase{3, 500, 66, 66},
                                           ReplayCase{3, 700, 66, 66}, ReplayCase{4, 800, 89, 89},
                                           ReplayCase{4, 1100, 89, 149}));

TEST_F(Waves, LevelOneDrawsOnlyPlacesAndUsesTheRedBomb) {
    start(1);
    SpawnBombs::score = 101;
    frames(90 + 18 * 40);
    ASSERT_EQ(spawns_.size(), 1u + 3 * 41);
    host::Random again(kSeed);
    float lo = 100, hi = -100;
    for (const Spawn& s : spawns_) {
        EXPECT_EQ(s.entry, 0);
        EXPECT_EQ(s.at.x, again.range(-7.84f, 7.84f));
        EXPECT_EQ(s.at.y, 6.0f);
        lo = std::min(lo, s.at.x);
        hi = std::max(hi, s.at.x);
    }
    // The bombs of one step each have their own place, spread over the arena.
    EXPECT_LT(lo, -6.5f);
    EXPECT_GT(hi, 6.5f);
}

}  // namespace
