// The chosen skin on a cube: which material it gets at its creation, and
// what a skin material holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "menus/SetMaterial.h"
#include "profile/Skins.h"
#include "scenes/SkinMaterials.h"

namespace {

using game::build::kSkinColors;
using game::build::skinMaterial;

constexpr host::Color kOwn{0.3f, 0.3f, 0.3f, 1};  // the cube's colour in the scene, no skin's

class Skins : public ::testing::Test {
protected:
    // A scene with one cube dressed as the game's scenes dress theirs, and a
    // plain shape beside it; returns the cube's material after creation.
    host::Material cubeAfterCreation(bool bindAll = true) {
        game_.emplace(host::Services{prefs, ads, web},
                      std::vector<host::SceneDef>{{"S", [bindAll](host::Game& g) {
                          host::ObjectDef cube;
                          cube.name = "player";
                          cube.shape = host::ShapeDef{host::ShapeKind::Rect, {1, 1}, kOwn};
                          game::SetMaterial& s = game::build::wearChosenSkin(g.create(cube));
                          if (!bindAll) s.pinkGlow.reset();
                          host::ObjectDef other = cube;
                          other.name = "other";
                          g.create(other);
                      }}});
        game_->loadScene("S");
        game_->frame();
        EXPECT_EQ(game_->findByName("other")->renderer()->material(), (host::Material{kOwn, kOwn}));
        return game_->findByName("player")->renderer()->material();
    }

    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    std::optional<host::Game> game_;
};

TEST_F(Skins, EachChosenKeyDressesTheCubeInItsColourAndGlow) {
    for (std::size_t k = 0; k < game::kSkins.size(); ++k) {
        SCOPED_TRACE(game::kSkins[k].key);
        prefs = {};
        for (const game::Skin& s : game::kSkins) prefs.set(s.key, 0);
        prefs.set(game::kSkins[k].key, 2);
        EXPECT_EQ(cubeAfterCreation(), skinMaterial(kSkinColors[k]));
    }
}

// Only 2 chooses; several at 2 (a damaged store): the last in skin order.
TEST_F(Skins, TheLastChosenInSkinOrderWinsAndNoneLeavesTheCubeAsItIs) {
    struct Case {
        std::vector<std::pair<const char*, std::int32_t>> store;
        std::optional<std::size_t> wears;  // none: its own material
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"YellowBlock", 1}, {"BlueBlock", 3}, {"PinkBlock", -2}}, std::nullopt},
        {{{"GreenBlock", 2}, {"PinkBlock", 2}}, 4},
        {{{"DarkGreenBlock", 2}, {"YellowBlock", 2}}, 7},
        {{{"YellowBlock", 2}, {"OrrangeBlock", 2}, {"DarkBlueBlock", 1}}, 2},
    };
    for (const Case& c : cases) {
        prefs = {};
        for (const auto& [key, value] : c.store) prefs.set(key, value);
        const host::Material want = c.wears ? skinMaterial(kSkinColors[*c.wears]) : host::Material{kOwn, kOwn};
        EXPECT_EQ(cubeAfterCreation(), want) << (c.store.empty() ? "empty" : c.store.front().first);
    }
}

// A skin the scene left unbound is skipped, so the cube keeps what it has.
TEST_F(Skins, AnUnboundSkinLeavesTheCubeAsItIs) {
    prefs.set("PinkBlock", 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cubeAfterCreation(false), (host::Material{kOwn, kOwn}));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"pinkGlow\""), std::string::npos);
    prefs.set("GreenBlock", 2);  // green comes before pink, and is bound
    testing::internal::CaptureStderr();
    EXPECT_EQ(cubeAfterCreation(false), skinMaterial(kSkinColors[1]));
    testing::internal::GetCapturedStderr();
}

// A skin glows in its colour taken halfway to white; copying a material onto
// a renderer takes both.
TEST_F(Skins, SkinMaterialGlowsHalfwayToWhite) {
    const host::Material yellow = skinMaterial({1, 0.8f, 0.1f, 1});
    EXPECT_EQ(yellow.color, (host::Color{1, 0.8f, 0.1f, 1}));
    EXPECT_FLOAT_EQ(yellow.glow.r, 1);
    EXPECT_FLOAT_EQ(yellow.glow.g, 0.9f);
    EXPECT_FLOAT_EQ(yellow.glow.b, 0.55f);
    EXPECT_FLOAT_EQ(yellow.glow.a, 1);
    const host::Material darkBlue = skinMaterial(kSkinColors[5]);
    EXPECT_FLOAT_EQ(darkBlue.glow.r, 0.55f);
    EXPECT_FLOAT_EQ(darkBlue.glow.g, 0.575f);
    EXPECT_FLOAT_EQ(darkBlue.glow.b, 0.775f);

    host::Renderer r(host::ShapeDef{host::ShapeKind::Rect, {1, 1}, kOwn});
    r.copyMaterial(yellow);
    EXPECT_EQ(r.color(), yellow.color);
    EXPECT_EQ(r.glow(), yellow.glow);
    host::Renderer s(host::ShapeDef{host::ShapeKind::Rect, {1, 1}, kOwn});
    s.copyMaterial(r);
    EXPECT_EQ(s.material(), yellow);
}

}  // namespace
