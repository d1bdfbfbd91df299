// The navigation buttons, each on a scene of its own built here, with the
// game's scene names as empty scenes to load. Presses are aimed at the
// button's object; the release goes to the pressed object wherever the
// pointer is, so it is given far away from every button.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "level/ResumeButton.h"
#include "menus/ArrowButtonShop.h"
#include "menus/BackButtonShop.h"
#include "menus/Button.h"
#include "menus/ButtonHome.h"
#include "menus/ButtonPlay.h"
#include "menus/ClearResultsButton.h"
#include "menus/CustomButtonMainMenu.h"
#include "menus/GoToInst.h"
#include "menus/InformMenuBut.h"
#include "menus/PalybUT.h"
#include "menus/PlayButtonMainMenu.h"
#include "menus/ShopButton.h"
#include "menus/ShopButtonMainMenu.h"
#include "profile/Fields.h"
#include "profile/settings.h"

namespace {

using game::ArrowButtonShop;
using game::RedBomb;
using host::Vec3;

constexpr const char* kHere = "Buttons";
constexpr host::Vec2 kFarAway{1, 1};  // a screen corner no button covers

// The scene under test: whatever `build` makes, plus the game's scene names
// as empty scenes, so every load a button asks for is a known one.
std::vector<host::SceneDef> scenesAround(std::function<void(host::Game&)> build) {
    std::vector<host::SceneDef> s{{kHere, std::move(build)}};
    for (const char* name : {"MainMenu", "1lvl", "Shop", "CustomShop", "Information", "Boss"})
        s.push_back({name, [](host::Game&) {}});
    return s;
}

// A pointer-sensitive object named `name` at `pos`.
host::ObjectDef buttonDef(const std::string& name, Vec3 pos = {}, Vec3 scale = {1, 1, 1}) {
    host::ObjectDef d;
    d.name = name;
    d.space = host::Space::Screen;
    d.position = pos;
    d.scale = scale;
    d.pointerArea = host::Vec2{1, 1};
    return d;
}

class Buttons : public ::testing::Test {
protected:
    void TearDown() override { fields.restore(); }

    // Loads the scene made by `build` and runs its first frame.
    void open(std::function<void(host::Game&)> build) {
        game_.emplace(host::Services{prefs, ads, web}, scenesAround(std::move(build)));
        game().loadScene(kHere);
        game().frame();
        ASSERT_EQ(game().sceneName(), kHere);
    }
    host::Game& game() { return *game_; }
    host::Object& object(const std::string& name) {
        host::Object* o = game().findByName(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    // A press on the named object, delivered in the frame run here.
    void press(const std::string& name) {
        game().input().press(kFarAway, object(name).id());
        game().frame();
    }
    void release() {
        game().input().release(kFarAway);
        game().frame();
    }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    std::optional<host::Game> game_;
};

// ---------------------------------------------------------------- scaling buttons

struct Navigation {
    const char* script;
    std::function<void(host::Object&)> attach;
    float step;
    const char* loads;  // nullptr: no scene
    bool clearsLose;
    bool pageAtPress;   // shop page set to 1 on press
    bool levelOne;      // "Level" stored as 1
    bool timeScaleOne;
};

template <class S>
std::function<void(host::Object&)> with() {
    return [](host::Object& o) { o.add<S>(); };
}

const std::vector<Navigation>& navigations() {
    static const std::vector<Navigation> table{
        {"Button", with<game::Button>(), 0.0001f, nullptr, false, false, false, false},
        {"ButtonHome", with<game::ButtonHome>(), 0.0001f, "MainMenu", false, false, false, true},
        {"ButtonPlay", with<game::ButtonPlay>(), 0.0001f, "1lvl", true, false, false, false},
        {"PalybUT", with<game::PalybUT>(), 0.0001f, "1lvl", true, false, true, false},
        {"ShopButton", with<game::ShopButton>(), 0.0001f, "MainMenu", true, true, false, false},
        {"ShopButtonMainMenu", with<game::ShopButtonMainMenu>(), 0.15f, "Shop", true, true, false, false},
        {"CustomButtonMainMenu", with<game::CustomButtonMainMenu>(), 0.15f, "CustomShop", true, false, false, false},
        {"PlayButtonMainMenu", with<game::PlayButtonMainMenu>(), 0.15f, "1lvl", true, false, false, false},
    };
    return table;
}

// Press: the feedback step and only the resets that belong to the press.
// Release: the step undone, the release's resets, and the load of its scene
// in the next frame. Every reset is seen against a value it would change.
TEST_F(Buttons, EachScalingButtonGivesItsFeedbackResetsAndLoadsItsScene) {
    for (const Navigation& n : navigations()) {
        SCOPED_TRACE(n.script);
        open([&](host::Game& g) { n.attach(g.create(buttonDef(n.script, {}, {2, 3, 5}))); });
        RedBomb::lose = true;
        ArrowButtonShop::pageOfShop = 2;
        prefs.set("Level", 3);
        game().setTimeScale(0.5f);
        host::Object& b = object(n.script);

        press(n.script);
        const float px = 2.0f + n.step, py = 3.0f + n.step;
        EXPECT_EQ(b.localScale(), (Vec3{px, py, 1}));
        EXPECT_EQ(ArrowButtonShop::pageOfShop, n.pageAtPress ? 1 : 2);
        EXPECT_TRUE(RedBomb::lose);
        EXPECT_EQ(prefs.get("Level"), 3);
        EXPECT_EQ(game().timeScale(), 0.5f);
        EXPECT_FALSE(game().loadPending());

        ArrowButtonShop::pageOfShop = 2;  // the release must not set it back
        release();
        EXPECT_EQ(b.localScale(), (Vec3{px - n.step, py - n.step, 1}));
        EXPECT_FLOAT_EQ(b.localScale().x, 2);
        EXPECT_FLOAT_EQ(b.localScale().y, 3);
        EXPECT_EQ(RedBomb::lose, !n.clearsLose);
        EXPECT_EQ(ArrowButtonShop::pageOfShop, 2);
        EXPECT_EQ(prefs.get("Level"), n.levelOne ? 1 : 3);
        EXPECT_EQ(game().timeScale(), n.timeScaleOne ? 1.0f : 0.5f);
        EXPECT_EQ(game().sceneName(), kHere) << "a load takes effect in the next frame";

        game().frame();
        EXPECT_EQ(game().sceneName(), n.loads ? n.loads : kHere);
    }
}

// The step is one ten-thousandth of scale, and repeated presses add up from
// whatever scale the button has; the third component is forced to 1 both ways.
TEST_F(Buttons, SmallStepIsOneTenThousandthFromTheCurrentScale) {
    open([](host::Game& g) { g.create(buttonDef("Button", {}, {1, 1, 0})).add<game::Button>(); });
    host::Object& b = object("Button");
    press("Button");
    EXPECT_EQ(b.localScale(), (Vec3{1.0f + 0.0001f, 1.0f + 0.0001f, 1}));
    release();
    EXPECT_FLOAT_EQ(b.localScale().x, 1);
    b.setLocalScale({0.5f, 4, 9});
    release();  // a release with no press before it reaches nothing
    EXPECT_EQ(b.localScale(), (Vec3{0.5f, 4, 9}));
    press("Button");
    EXPECT_EQ(b.localScale(), (Vec3{0.5f + 0.0001f, 4.0f + 0.0001f, 1}));
}

// A hidden button gets no press: nothing changes.
TEST_F(Buttons, HiddenButtonIgnoresThePress) {
    open([](host::Game& g) {
        host::ObjectDef d = buttonDef("ButtonPlay");
        d.shown = false;
        g.create(d).add<game::ButtonPlay>();
    });
    RedBomb::lose = true;
    press("ButtonPlay");
    release();
    game().frame();
    EXPECT_EQ(object("ButtonPlay").localScale(), (Vec3{1, 1, 1}));
    EXPECT_TRUE(RedBomb::lose);
    EXPECT_EQ(game().sceneName(), kHere);
}

// ---------------------------------------------------------------- the information button

struct Inform {
    float delta;
    const char* name;  // nullptr: the default
    const char* loads;
};

// It shrinks by `delta` on press and grows back on release, keeping its third
// component, then loads the scene named in `name`. A name the game does not
// know loads nothing.
TEST_F(Buttons, InformMenuButShrinksByDeltaKeepsDepthAndLoadsItsNamedScene) {
    const Inform cases[] = {
        {15, nullptr, "Information"},
        {0.5f, "Shop", "Shop"},
        {-2, "CustomShop", "CustomShop"},
        {15, "NoSuchScene", kHere},
    };
    for (const Inform& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "default");
        open([&](host::Game& g) {
            auto& s = g.create(buttonDef("InformMenuBut", {}, {20, 30, 5})).add<game::InformMenuBut>();
            if (c.delta != 15) s.delta = c.delta;
            if (c.name) s.name = c.name;
        });
        // What the script gives the fields it is not handed.
        const auto* s = object("InformMenuBut").script<game::InformMenuBut>();
        if (c.delta == 15) {
            EXPECT_EQ(s->delta, 15.0f);
        }
        if (!c.name) {
            EXPECT_EQ(s->name, "Information");
        }
        RedBomb::lose = true;
        ArrowButtonShop::pageOfShop = 2;
        game().setTimeScale(0.5f);

        press("InformMenuBut");
        EXPECT_EQ(object("InformMenuBut").localScale(), (Vec3{20 - c.delta, 30 - c.delta, 5}));
        release();
        EXPECT_EQ(object("InformMenuBut").localScale(), (Vec3{20 - c.delta + c.delta, 30 - c.delta + c.delta, 5}));
        game().frame();
        EXPECT_EQ(game().sceneName(), c.loads);
        EXPECT_TRUE(RedBomb::lose);
        EXPECT_EQ(ArrowButtonShop::pageOfShop, 2);
        EXPECT_EQ(game().timeScale(), 0.5f);
    }
}

// ---------------------------------------------------------------- buttons that do not scale

TEST_F(Buttons, GoToInstOpensTheSocialPageOnPressAndNothingElse) {
    open([](host::Game& g) { g.create(buttonDef("GoToInst", {}, {2, 3, 5})).add<game::GoToInst>(); });
    RedBomb::lose = true;
    press("GoToInst");
    EXPECT_EQ(web.opened(), (std::vector<std::string>{game::settings::kSocialPageUrl}));
    EXPECT_EQ(object("GoToInst").localScale(), (Vec3{2, 3, 5}));
    release();
    game().frame();
    EXPECT_EQ(web.opened().size(), 1u);
    EXPECT_EQ(object("GoToInst").localScale(), (Vec3{2, 3, 5}));
    EXPECT_EQ(game().sceneName(), kHere);
    EXPECT_TRUE(RedBomb::lose);
    // Each press opens it again.
    press("GoToInst");
    EXPECT_EQ(web.opened().size(), 2u);
}

TEST_F(Buttons, ClearResultsButtonDoesNothingAtAll) {
    open([](host::Game& g) { g.create(buttonDef("ClearResultsButton", {}, {2, 3, 5})).add<game::ClearResultsButton>(); });
    RedBomb::lose = true;
    ArrowButtonShop::pageOfShop = 2;
    prefs.set("Level", 3);
    prefs.set("HighScore", 77);
    prefs.set("Money", 88);
    game().setTimeScale(0.5f);
    const auto stored = prefs.all();
    press("ClearResultsButton");
    release();
    game().frame();
    EXPECT_EQ(object("ClearResultsButton").localScale(), (Vec3{2, 3, 5}));
    EXPECT_EQ(game().sceneName(), kHere);
    EXPECT_EQ(prefs.all(), stored);
    EXPECT_TRUE(RedBomb::lose);
    EXPECT_EQ(ArrowButtonShop::pageOfShop, 2);
    EXPECT_EQ(game().timeScale(), 0.5f);
    EXPECT_TRUE(web.opened().empty());
}

// The back button's two pieces: one at the top level, one under a turned and
// scaled parent, so that a move along its own local x would show.
void buildBackButton(host::Game& g) {
    host::ObjectDef box = buttonDef("backBox", {1, 2, 3});
    box.space = host::Space::World;
    const host::Ref backBox = g.create(box).ref();
    host::ObjectDef frame;
    frame.name = "frame";
    frame.position = {-4, 1, 0};
    frame.rotation = 90;
    frame.scale = {2, 2, 2};
    const host::Ref parent = g.create(frame).ref();
    host::ObjectDef box1;
    box1.name = "backBox1";
    box1.parent = parent;
    box1.position = {0.5f, 0.25f, 1};
    const host::Ref backBox1 = g.create(box1).ref();
    auto& s = g.create(buttonDef("BackButtonShop", {}, {2, 3, 5})).add<game::BackButtonShop>();
    s.backBox = backBox;
    s.backBox1 = backBox1;
}

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// The press moves both pieces 0.07 to the left in the world and loads the
// main menu; the pieces and the button go with the scene before any release.
TEST_F(Buttons, BackButtonShopSlidesOnPressAndLoadsTheMainMenuAtOnce) {
    open(buildBackButton);
    RedBomb::lose = true;
    ArrowButtonShop::pageOfShop = 2;
    game().setTimeScale(0.5f);
    const Vec3 a = object("backBox").position(), b = object("backBox1").position();

    press("BackButtonShop");
    expectNear(object("backBox").position(), {a.x - 0.07f, a.y, a.z});
    expectNear(object("backBox1").position(), {b.x - 0.07f, b.y, b.z});
    EXPECT_EQ(object("BackButtonShop").localScale(), (Vec3{2, 3, 5}));
    EXPECT_TRUE(game().loadPending());

    release();  // the scene has changed: the release reaches nothing
    EXPECT_EQ(game().sceneName(), "MainMenu");
    EXPECT_EQ(game().findByName("backBox"), nullptr);
    EXPECT_TRUE(RedBomb::lose);
    EXPECT_EQ(ArrowButtonShop::pageOfShop, 2);
    EXPECT_EQ(game().timeScale(), 0.5f);
}

// A release in the same frame as its press comes before the load takes
// effect, and it moves the pieces back.
TEST_F(Buttons, BackButtonShopReleaseBeforeTheLoadSlidesBack) {
    open(buildBackButton);
    const Vec3 a = object("backBox").position(), b = object("backBox1").position();
    game().input().press(kFarAway, object("BackButtonShop").id());
    game().input().release(kFarAway);
    game().frame();
    expectNear(object("backBox").position(), a);
    expectNear(object("backBox1").position(), b);
    game().frame();
    EXPECT_EQ(game().sceneName(), "MainMenu");
}

// Pieces that the scene did not bind are skipped.
TEST_F(Buttons, BackButtonShopWithoutPiecesStillGoesBack) {
    open([](host::Game& g) { g.create(buttonDef("BackButtonShop")).add<game::BackButtonShop>(); });
    press("BackButtonShop");
    release();
    EXPECT_EQ(game().sceneName(), "MainMenu");
}

// ---------------------------------------------------------------- pause and resume

// A pause panel with no level director: the pause button shows the panel and
// raises the flag, but time does not stop, since the freeze is the director's.
void buildPause(host::Game& g) {
    auto panelPart = [&](const char* name) {
        host::ObjectDef d;
        d.name = name;
        return g.create(d).ref();
    };
    const host::Ref table = panelPart("pauseTable");
    const host::Ref text = panelPart("pauseText");
    const host::Ref score = panelPart("scoreText");
    host::Object& resume = g.create(buttonDef("ResumeButton", {}, {2, 3, 5}));
    resume.add<game::ResumeButton>();
    host::Object& home = g.create(buttonDef("ButtonHome"));
    home.add<game::ButtonHome>();
    auto& p = g.create(buttonDef("PauseButton", {}, {2, 3, 5})).add<game::PauseButton>();
    p.pauseTable = table;
    p.resumeButton = resume.ref();
    p.homeButton = home.ref();
    p.pauseText = text;
    p.scoreText = score;
}

TEST_F(Buttons, PauseButtonStartsClearAndShowsThePanelExactlyWhilePaused) {
    game::PauseButton::pause = true;
    game::PauseButton::i = 1;
    open(buildPause);
    EXPECT_FALSE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 0);
    for (const char* part : {"pauseTable", "pauseText", "ResumeButton", "ButtonHome"})
        EXPECT_FALSE(object(part).shown()) << part;
    EXPECT_TRUE(object("scoreText").shown());

    press("PauseButton");
    EXPECT_TRUE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 1);
    EXPECT_EQ(object("PauseButton").localScale(), (Vec3{2.0f + 0.0001f, 3.0f + 0.0001f, 1}));
    for (const char* part : {"pauseTable", "pauseText", "ResumeButton", "ButtonHome"})
        EXPECT_TRUE(object(part).shown()) << part;
    EXPECT_FALSE(object("scoreText").shown());
    release();
    EXPECT_FLOAT_EQ(object("PauseButton").localScale().x, 2);
    EXPECT_EQ(object("PauseButton").localScale().z, 1);
    EXPECT_TRUE(game::PauseButton::pause);

    for (int k = 0; k < 120; ++k) game().frame();
    EXPECT_EQ(game().timeScale(), 1.0f) << "no director, no freeze";
}

// The resume button itself restarts time at release (not only the director).
TEST_F(Buttons, ResumeButtonClearsThePauseAndSetsTimeScaleOneOnRelease) {
    open(buildPause);
    press("PauseButton");
    release();
    game().setTimeScale(0);

    press("ResumeButton");
    EXPECT_EQ(object("ResumeButton").localScale(), (Vec3{2.0f + 0.0001f, 3.0f + 0.0001f, 1}));
    EXPECT_TRUE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 1);
    EXPECT_EQ(game().timeScale(), 0.0f);
    release();
    EXPECT_FLOAT_EQ(object("ResumeButton").localScale().x, 2);
    EXPECT_EQ(object("ResumeButton").localScale().z, 1);
    EXPECT_EQ(game().timeScale(), 1.0f);
    EXPECT_FALSE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 0);
    EXPECT_FALSE(object("pauseTable").shown());
    EXPECT_TRUE(object("scoreText").shown());
}

// With the guard still up, a press cannot pause; once the guard is down
// again (as a resume leaves it), the next press pauses.
TEST_F(Buttons, PauseButtonPausesOnlyWhileTheGuardIsDown) {
    open(buildPause);
    game::PauseButton::i = 1;
    press("PauseButton");
    release();
    EXPECT_FALSE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 1);
    game::PauseButton::i = 0;
    press("PauseButton");
    release();
    EXPECT_TRUE(game::PauseButton::pause);
    EXPECT_EQ(game::PauseButton::i, 1);
}

}  // namespace
