// Calm motion changes only the drawing: a seeded run with "ReduceMotion" on
// ends in the very state of the same run with it off, the camera's shake
// included (its random draws share the source with the bombs).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

struct Ending {
    std::map<std::string, std::int32_t> prefs;
    std::vector<std::tuple<std::string, float, float, float>> objects;
    float cameraX = 0, cameraY = 0;
    std::int64_t hits = 0;
};

// Level `level` from a saved profile for `frames` frames, the pointer dragging
// the cube back and forth as a player would.
Ending play(std::int32_t level, const char* scene, int frames, bool calm) {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    prefs.set("HighScore", 0);
    prefs.set("Attemps", 3);
    prefs.set("Level", level);
    prefs.set("xHearts", 3);
    if (calm) prefs.set("ReduceMotion", 1);
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
    game.random().reseed(7);
    game.loadScene(scene);
    Ending e;
    for (int f = 0; f < frames; ++f) {
        if (f % 90 == 10) game.input().press({640.0f + static_cast<float>((f / 90) % 5 - 2) * 150, 500});
        if (f % 90 == 40) game.input().release({640, 500});
        if (f % 90 > 10 && f % 90 < 40) game.input().move({640.0f + static_cast<float>(f % 90) * 8 - 160, 500});
        game.frame();
        e.hits += game.cues().count("hit");
    }
    for (const auto& [key, value] : prefs.all())
        if (key != "ReduceMotion") e.prefs[key] = value;
    for (host::Object* o : game.objects()) {
        const host::Vec3 p = o->position();
        e.objects.emplace_back(o->name(), p.x, p.y, p.z);
    }
    if (const host::Object* cam = game.mainCamera()) {
        e.cameraX = cam->position().x;
        e.cameraY = cam->position().y;
    }
    fields.restore();
    return e;
}

TEST(ReduceMotion, ASeededRunEndsTheSameWithItOnOrOff) {
    struct Case {
        std::int32_t level;
        const char* scene;
        int frames;
    };
    for (const Case& c : {Case{2, "1lvl", 1500}, Case{4, "1lvl", 1500}, Case{5, "Boss", 2400}}) {
        const Ending off = play(c.level, c.scene, c.frames, false);
        const Ending on = play(c.level, c.scene, c.frames, true);
        EXPECT_EQ(off.prefs, on.prefs) << "level " << c.level;
        EXPECT_EQ(off.objects, on.objects) << "level " << c.level;
        EXPECT_EQ(off.cameraX, on.cameraX) << "level " << c.level;
        EXPECT_EQ(off.cameraY, on.cameraY) << "level " << c.level;
        EXPECT_EQ(off.hits, on.hits) << "level " << c.level;
        // The run did something worth comparing: bombs fell or the fight moved.
        EXPECT_GT(off.objects.size(), 20u) << "level " << c.level;
    }
}

}  // namespace
