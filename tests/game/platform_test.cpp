// What the platform asks of the scenes: where the back key quits or leaves, and the
// build's version, from the command line and on the information page.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/session.h"
#include "host/version.h"
#include "host/web.h"
#include "level/RedBomb.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

struct Scenes : testing::Test {
    void SetUp() override { fields.restore(); }
    void TearDown() override { fields.restore(); }
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
    host::Session session{game, game::makeGame().controls};
};

TEST_F(Scenes, TheBackKeyQuitsFromTheStartScreenAndTheMainMenuOnly) {
    prefs.set("HighScore", 0);
    prefs.set("Level", 1);
    for (const auto& [scene, quits] : {std::pair{"Intro", true}, std::pair{"MainMenu", true}, std::pair{"1lvl", false},
                                       std::pair{"Shop", false}, std::pair{"CustomShop", false},
                                       std::pair{"Information", false}, std::pair{"Boss", false}}) {
        host::Session s(game, game::makeGame().controls);
        game.loadScene(scene);
        s.frame();
        s.key(host::HardKey::Back);
        EXPECT_EQ(s.quitAsked(), quits) << scene;
    }
}

// While an advert shows over the lose menu the back key is the advert's
// business: the menu stays, and the key works again once the advert is gone.
TEST_F(Scenes, TheBackKeyLeavesTheLoseMenuButNotWhileAnAdvertShows) {
    prefs.set("HighScore", 0);
    prefs.set("Attemps", 3);
    prefs.set("Level", 1);
    bool advert = true;
    session.advertShowing = [&] { return advert; };
    game.loadScene("1lvl");
    session.frame();
    game::RedBomb::lose = true;
    session.frame();
    session.key(host::HardKey::Back);
    session.frame();
    EXPECT_EQ(game.sceneName(), "1lvl");
    advert = false;
    session.key(host::HardKey::Back);
    session.frame();
    EXPECT_EQ(game.sceneName(), "MainMenu");
}

TEST_F(Scenes, TheInformationPageShowsTheBuildsVersion) {
    game.loadScene("Information");
    session.frame();
    const host::Object* v = game.findByName("version");
    ASSERT_TRUE(v && v->shown());
    EXPECT_EQ(const_cast<host::Object*>(v)->text()->text(), std::string("Version ") + host::kVersion);
    EXPECT_NE(std::string(host::kVersion), "");
}

TEST(Version, TheProgramPrintsIt) {
    // BOMBCUBE_EXE must be a string literal, since it is joined to the argument at compile time;
    // pclose as the deleter ends the pipe even when a check fails.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(BOMBCUBE_EXE " --version", "r"), pclose);
    ASSERT_TRUE(p);
    std::array<char, 256> buf{};
    std::string out;
    while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
    EXPECT_EQ(out, std::string("bombcube ") + host::kVersion + "\n");
}

}  // namespace
