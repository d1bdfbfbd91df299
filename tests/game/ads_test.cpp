// The ads service as the lose menu and the watch-advert button use it: which
// operations they call, in which order and with what, seen through a service
// that records every call and keeps each advert's result until the test hands
// it over; and the driver's scripted service on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "menus/LoseMenu.h"
#include "menus/WatchAddButton.h"
#include "profile/Fields.h"
#include "profile/SaveInformation.h"
#include "profile/settings.h"

namespace {

using game::LoseMenu;
using game::RedBomb;
using Calls = std::vector<std::string>;

// Records each call as text; an advert it shows finishes only when finish() is called.
class RecordingAds final : public host::Ads {
public:
    bool supported = true;
    std::vector<std::string> ready;  // placements with an advert ready
    bool showable = true;            // what placement content holds
    Calls calls;

    bool isSupported() override {
        calls.push_back("isSupported");
        return supported;
    }
    void initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("initialize " + gameId + (testMode ? " test" : " live"));
        setGameId(gameId);
    }
    bool isReady(const std::string& placement) override {
        calls.push_back("isReady " + placement);
        return supported && initialized() && std::find(ready.begin(), ready.end(), placement) != ready.end();
    }
    host::PlacementContent placementContent(const std::string& placement) override {
        calls.push_back("placementContent " + placement);
        return {placement, showable};
    }
    void show(const host::PlacementContent& content, host::ShowOptions options) override {
        calls.push_back(std::string("show ") + content.placement + (options.finish ? " with finish" : " without finish"));
        countShown(content.placement);
        held_.push_back(std::move(options));
    }
    // The oldest advert still showing ends with `r`; its callback runs before the next frame.
    void finish(host::ShowResult r) {
        ASSERT_FALSE(held_.empty());
        host::ShowOptions o = std::move(held_.front());
        held_.erase(held_.begin());
        finishLater(std::move(o), r);
    }

private:
    std::vector<host::ShowOptions> held_;
};

constexpr const char* kLevel = "Level";

// A level-like scene with a lose menu and a watch-advert button (no other
// bindings: the menu's shows and hides of unbound objects do nothing), and an
// empty main menu to leave it for.
std::vector<host::SceneDef> adScenes() {
    return {
        {kLevel,
         [](host::Game& g) {
             host::ObjectDef menu;
             menu.name = "LoseMenu";
             g.create(menu).add<LoseMenu>();
             host::ObjectDef watch;
             watch.name = "WatchAddButton";
             watch.space = host::Space::Screen;
             watch.pointerArea = host::Vec2{1, 1};
             g.create(watch).add<game::WatchAddButton>();
         }},
        {"MainMenu", [](host::Game&) {}},
    };
}

class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        RedBomb::lose = false;
        game::SpawnBombs::score = 0;
        game::SaveInformation::highScore = 0;
        prefs.set("Money", 1000);
        prefs.set("Attemps", 3);
    }
    void TearDown() override { fields.restore(); }

    void open() {
        game.loadScene(kLevel);
        game.frame();
    }
    void lose(std::int32_t score) {
        game::SpawnBombs::score = score;
        RedBomb::lose = true;
        game.frame();
    }
    void tapWatch() {
        game.input().press({1, 1}, game.findByName("WatchAddButton")->id());
        game.frame();
        game.input().release({1, 1});
        game.frame();
    }
    // The calls since the mark, and a new mark.
    Calls since() {
        Calls c(ads.calls.begin() + static_cast<std::ptrdiff_t>(mark), ads.calls.end());
        mark = ads.calls.size();
        return c;
    }

    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    RecordingAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, adScenes()};
    std::size_t mark = 0;
};

const std::string kInit = std::string("initialize ") + game::settings::kLevelGameId + " live";

// Each ads user asks is-supported at its creation and, on yes, initialises
// with the level scenes' identifier in live mode; each load does it again.
TEST_F(Adverts, EveryAdsUserInitialisesWhenSupported) {
    open();
    EXPECT_EQ(since(), (Calls{"isSupported", kInit, "isSupported", kInit}));
    EXPECT_EQ(ads.gameId(), game::settings::kLevelGameId);
    game.loadScene(kLevel);
    game.frame();
    EXPECT_EQ(since(), (Calls{"isSupported", kInit, "isSupported", kInit}));
}

TEST_F(Adverts, UnsupportedServiceIsNeverInitialisedAndShowsNothing) {
    ads.supported = false;
    ads.ready = {"rewardedVideo", "video"};
    prefs.set("Deathes", 4);
    open();
    EXPECT_EQ(since(), (Calls{"isSupported", "isSupported"}));
    lose(10);
    // The menu still asks is-ready without checking support first; the answer is no.
    EXPECT_EQ(since(), (Calls{"isReady video"}));
    EXPECT_EQ(prefs.get("Deathes"), 1);
    EXPECT_EQ(prefs.get("Money"), 1050);
    tapWatch();
    game.frame();
    EXPECT_EQ(since(), (Calls{"isReady rewardedVideo"}));
    EXPECT_EQ(prefs.get("Money"), 1050);
}

// The watch-advert button: is-ready, then placement content, then show with a
// finish callback, all at release; nothing at press.
TEST_F(Adverts, RewardedAdvertIsShownOnReleaseInTheServicesOrder) {
    ads.ready = {"rewardedVideo"};
    open();
    lose(150);
    since();
    game.input().press({1, 1}, game.findByName("WatchAddButton")->id());
    game.frame();
    EXPECT_EQ(since(), Calls{});
    game.input().release({1, 1});
    game.frame();
    EXPECT_EQ(since(), (Calls{"isReady rewardedVideo", "placementContent rewardedVideo",
                              "show rewardedVideo with finish"}));
    EXPECT_EQ(ads.shown("rewardedVideo"), 1);
}

TEST_F(Adverts, NothingIsShownWhenNotReadyOrTheContentIsNoAdvert) {
    open();
    lose(150);
    since();
    tapWatch();
    EXPECT_EQ(since(), (Calls{"isReady rewardedVideo"}));
    ads.ready = {"rewardedVideo"};
    ads.showable = false;
    tapWatch();
    EXPECT_EQ(since(), (Calls{"isReady rewardedVideo", "placementContent rewardedVideo"}));
    EXPECT_EQ(ads.shown("rewardedVideo"), 0);
    EXPECT_EQ(prefs.get("Money"), 1750);
}

// Only a finished advert pays, and it pays the reward held when the result
// arrives, into the stored money; the working copy is left to the menu.
TEST_F(Adverts, OnlyAFinishedRewardedAdvertPaysTheReward) {
    ads.ready = {"rewardedVideo"};
    open();
    lose(150);
    ASSERT_EQ(prefs.get("Money"), 1750);
    ASSERT_EQ(LoseMenu::plusWatchMon, 3000);
    struct Case {
        host::ShowResult result;
        std::int32_t reward;  // held when the result arrives
        std::int32_t money;
    };
    const Case cases[] = {{host::ShowResult::Failed, 3000, 1750},
                          {host::ShowResult::Skipped, 3000, 1750},
                          {host::ShowResult::Finished, 3000, 4750},
                          {host::ShowResult::Finished, 3000, 7750},
                          {host::ShowResult::Finished, 120, 7870},
                          {host::ShowResult::Skipped, 120, 7870}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        tapWatch();
        ads.finish(c.result);
        game::SaveInformation::money = -1;
        LoseMenu::plusWatchMon = c.reward;
        RedBomb::lose = false;  // the menu's tick leaves the working copy alone
        game.frame();
        EXPECT_EQ(prefs.get("Money"), c.money);
        EXPECT_EQ(game::SaveInformation::money, -1);
        RedBomb::lose = true;
        game.frame();
    }
}

// The result of an advert started in the level can come after the scene is
// gone; it still pays the reward of the last loss.
TEST_F(Adverts, RewardThatArrivesAfterTheSceneIsLeftStillPays) {
    ads.ready = {"rewardedVideo"};
    open();
    lose(40);
    ASSERT_EQ(prefs.get("Money"), 1200);
    tapWatch();
    game.loadScene("MainMenu");
    game.frame();
    ASSERT_EQ(game.sceneName(), "MainMenu");
    ads.finish(host::ShowResult::Finished);
    game.frame();
    EXPECT_EQ(prefs.get("Money"), 2000);
}

// The plain advert at a loss: the same three steps, with the menu's own
// callback, which ignores every result.
TEST_F(Adverts, PlainAdvertAtALossPaysNothingWhateverItsResult) {
    ads.ready = {"video"};
    prefs.set("Deathes", 4);
    open();
    since();
    lose(10);
    EXPECT_EQ(since(), (Calls{"isReady video", "placementContent video", "show video with finish"}));
    EXPECT_EQ(prefs.get("Deathes"), 1);
    EXPECT_EQ(prefs.get("Money"), 1050);
    ads.finish(host::ShowResult::Finished);
    game.frame();
    EXPECT_EQ(prefs.get("Money"), 1050);
    // Booked once: later lost frames play no second advert.
    for (int k = 0; k < 10; ++k) game.frame();
    EXPECT_EQ(since(), Calls{});
}

// A pay-out at the top of the money range stops at the limit.
TEST_F(Adverts, RewardSaturatesAtTheMoneyLimit) {
    ads.ready = {"rewardedVideo"};
    open();
    lose(150);
    prefs.set("Money", INT_MAX - 10);
    tapWatch();
    ads.finish(host::ShowResult::Finished);
    game.frame();
    EXPECT_EQ(prefs.get("Money"), INT_MAX);
}

// ---------------------------------------------------------------- the driver's service

TEST(ScriptedAds, AnswersReadyOnlyWhenSupportedAndInitialised) {
    host::ScriptedAds a;
    a.setReady("video", true);
    EXPECT_FALSE(a.isReady("video")) << "not initialised";
    a.setSupported(false);
    a.initialize("1234567", false);
    EXPECT_FALSE(a.initialized()) << "an unsupported service ignores initialise";
    EXPECT_FALSE(a.isReady("video"));
    a.setSupported(true);
    a.initialize("1234567", false);
    a.initialize("1234567", false);  // a repeated call is accepted
    EXPECT_TRUE(a.initialized());
    EXPECT_EQ(a.gameId(), "1234567");
    EXPECT_TRUE(a.isReady("video"));
    EXPECT_FALSE(a.isReady("rewardedVideo")) << "a placement is not ready by default";
    EXPECT_TRUE(a.placementContent("video").showable);
    EXPECT_FALSE(a.placementContent("rewardedVideo").showable);
    a.setSupported(false);
    EXPECT_FALSE(a.isReady("video"));
}

TEST(ScriptedAds, ShowCountsAndHandsBackTheScriptedResult) {
    host::ScriptedAds a;
    a.initialize("1234567", false);
    a.setReady("rewardedVideo", true);
    std::vector<host::ShowResult> got;
    auto options = [&] { return host::ShowOptions{[&](host::ShowResult r) { got.push_back(r); }}; };

    a.show(a.placementContent("rewardedVideo"), options());
    a.setResult(host::ShowResult::Skipped);
    a.show(a.placementContent("rewardedVideo"), options());
    a.show(a.placementContent("video"), options());  // not showable: nothing happens
    EXPECT_EQ(a.shown("rewardedVideo"), 2);
    EXPECT_EQ(a.shown("video"), 0);
    EXPECT_TRUE(got.empty()) << "results wait for the game thread";
    for (auto& f : a.takeFinished()) f();
    EXPECT_EQ(got, (std::vector<host::ShowResult>{host::ShowResult::Finished, host::ShowResult::Skipped}));
    EXPECT_TRUE(a.takeFinished().empty());
    a.show(a.placementContent("rewardedVideo"), host::ShowOptions{});  // no callback: counted, nothing to run
    EXPECT_EQ(a.shown("rewardedVideo"), 3);
    EXPECT_TRUE(a.takeFinished().empty());
}

}  // namespace
