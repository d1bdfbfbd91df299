// Camera shake in the level scene: the amplitude table, and the offsets the
// shake frames give the camera, read straight from the scene's objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "arena/CameraShaking.h"
#include "host/game.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "tests/game/level_scene_test.h"

namespace {

using game::CameraShaking;

struct AmplitudeCase {
    bool shooting;
    std::int32_t score;
    float amplitude;
};

TEST(CameraShakeAmplitude, ByScoreAndHit) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<AmplitudeCase> cases = {
        {false, kMin, 0.05f}, {false, -1, 0.05f},   {false, 0, 0.05f},     {false, 50, 0.05f},
        {false, 51, 0.06f},   {false, 109, 0.06f},  {false, 110, 0.075f},  {false, 1200, 0.075f},
        {false, kMax, 0.075f}, {true, kMin, 0.15f}, {true, 0, 0.15f},      {true, 50, 0.15f},
        {true, 51, 0.15f},    {true, 110, 0.15f},   {true, kMax, 0.15f},
    };
    for (const AmplitudeCase& c : cases)
        EXPECT_EQ(CameraShaking::amplitude(c.shooting, c.score), c.amplitude)
            << "shooting " << c.shooting << ", score " << c.score;
}

float length(host::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class LevelSceneShake : public tutorial::LevelSceneTest {
protected:
    void SetUp() override {
        CameraShaking::shouldShake = false;
        game::RedBomb::shooting = false;
        game::RedBomb::lose = false;
        game::PauseButton::pause = false;
        openLevel();
        camera = game.findByName("CameraShaking");
        ASSERT_NE(camera, nullptr);
        shaker = camera->script<CameraShaking>();
        ASSERT_NE(shaker, nullptr);
    }

    host::Vec3 offset() const { return camera->localPosition() - rest; }

    host::Object* camera = nullptr;
    CameraShaking* shaker = nullptr;
    const host::Vec3 rest{0, 0, -10};
};

// Over many shake frames every offset from the rest place lies inside the ball
// of the amplitude, drawn afresh each frame and spread over the whole ball:
// both signs on every axis, and a mean distance near 3/4 of the amplitude, as
// for points uniform in a ball (not on its surface, not in a cube).
TEST_F(LevelSceneShake, OffsetsFillTheBallOfTheAmplitude) {
    const std::vector<std::tuple<bool, std::int32_t, float>> cases = {
        {false, 0, 0.05f}, {false, 80, 0.06f}, {false, 500, 0.075f}, {true, 0, 0.15f}};
    for (const auto& [shooting, score, a] : cases) {
        SCOPED_TRACE(a);
        game::RedBomb::shooting = shooting;
        game::SpawnBombs::score = score;
        std::set<std::tuple<float, float, float>> distinct;
        int negative[3] = {}, positive[3] = {};
        double sum = 0;
        constexpr int kFrames = 600;
        for (int k = 0; k < kFrames; ++k) {
            CameraShaking::shouldShake = true;  // keeps the burst going
            game.frame();
            EXPECT_EQ(shaker->power, a);
            const host::Vec3 d = offset();
            ASSERT_LE(length(d), a * 1.0001f) << "frame " << k;
            distinct.insert({d.x, d.y, d.z});
            const float axes[3] = {d.x, d.y, d.z};
            for (int i = 0; i < 3; ++i) {
                negative[i] += axes[i] < 0;
                positive[i] += axes[i] > 0;
            }
            sum += length(d) / a;
        }
        EXPECT_GT(distinct.size(), kFrames * 9 / 10);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(negative[i], kFrames / 4) << "axis " << i;
            EXPECT_GT(positive[i], kFrames / 4) << "axis " << i;
        }
        EXPECT_NEAR(sum / kFrames, 0.75, 0.04);
    }
}

// When the burst ends the camera keeps its last offset; the next burst places
// it relative to the rest place again, not to where it was left.
TEST_F(LevelSceneShake, BurstEndKeepsTheLastOffset) {
    EXPECT_EQ(camera->localPosition(), rest);
    CameraShaking::shouldShake = true;
    host::Vec3 last = rest;
    int frames = 0;
    while (CameraShaking::shouldShake && frames < 60) {
        game.frame();
        ++frames;
        last = camera->localPosition();
    }
    ASSERT_FALSE(CameraShaking::shouldShake);
    EXPECT_EQ(frames, 4);  // 0.05 s of game time: the first shake frame and three more
    EXPECT_FALSE(last == rest);
    for (int k = 0; k < 30; ++k) {
        game.frame();
        EXPECT_EQ(camera->localPosition(), last);
    }
    for (int k = 0; k < 30; ++k) {
        CameraShaking::shouldShake = true;
        game.frame();
        EXPECT_LE(length(offset()), 0.05f * 1.0001f);
    }
}

// The amplitude is chosen anew on every shake frame: a hit on the cube during
// a burst makes the very next frame a strong one.
TEST_F(LevelSceneShake, AmplitudeFollowsTheScoreAndHitAtOnce) {
    CameraShaking::shouldShake = true;
    game.frame();
    EXPECT_EQ(shaker->power, 0.05f);
    game::SpawnBombs::score = 51;
    game.frame();
    EXPECT_EQ(shaker->power, 0.06f);
    game::RedBomb::shooting = true;
    game.frame();
    EXPECT_EQ(shaker->power, 0.15f);
    // No shake frame, no new amplitude.
    CameraShaking::shouldShake = false;
    game::RedBomb::shooting = false;
    game.frame();
    EXPECT_EQ(shaker->power, 0.15f);
}

}  // namespace
