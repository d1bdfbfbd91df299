#include "bot/Menus.h"

#include <algorithm>

#include "bot/Look.h"

namespace bot {

namespace {

// A person's pause before a tap, in frames.
int pause(host::Random& r) { return r.range(8, 45); }

// Ways on from a screen, most wanted first.
const std::vector<std::string> kWaysOn{"BackButtonShop", "PlayButtonMainMenu", "ButtonPlay",
                                       "ButtonHome"};

}  // namespace

void ButtonsStrategy::act(host::Game& g, Finger& f, host::Random& r, Road& road) {
    if (!planned_) {
        planned_ = true;
        plan(g, r, road);
    }
    if (!plan_.act(g, f).empty()) {
        idle_ = 0;
        return;
    }
    // A screen that stays after its plan ran out gets a new one (a tap that
    // missed, a fade still running).
    if (plan_.empty() && ++idle_ > 400) {
        idle_ = 0;
        plan(g, r, road);
    }
}

void ButtonsStrategy::plan(host::Game&, host::Random& r, Road&) { plan_.add(kWaysOn, pause(r)); }

void IntroStrategy::plan(host::Game&, host::Random& r, Road&) {
    plan_.add({"StartTapCube", "ButtonPlay", "PlayButtonMainMenu"}, pause(r) + 20);
}

void MainMenuStrategy::plan(host::Game& g, host::Random& r, Road& road) {
    ++road.menuVisits;
    // Early visits look around; later ones mostly play, so that a run ends.
    const int look = std::max(0, 70 - 15 * (road.menuVisits - 1));
    const std::int64_t money = numberIn(textOf(g, "moneyText")).value_or(0);
    // Money enough for something in the shop: spend it (a few times a run).
    if (money >= 50000 && road.shopTrips < 3) {
        ++road.shopTrips;
        plan_.add({"ShopButtonMainMenu"}, pause(r));
    } else if (r.range(0, 99) < look) {
        std::vector<std::string> choices{"CustomButtonMainMenu", "InformMenuBut"};
        if (!road.skinShopSeen) choices.push_back("CustomButtonMainMenu");
        if (money > 0) choices.insert(choices.end(), 3, "ShopButtonMainMenu");
        if (r.range(0, 19) == 0) plan_.add({"GoToInst"}, pause(r));
        if (r.range(0, 9) == 0) plan_.add({"SoundButton"}, pause(r));
        plan_.add({choices[static_cast<std::size_t>(r.range(0, static_cast<std::int32_t>(choices.size()) - 1))]},
                  pause(r));
    }
    // On the second visit the settings, as a player looks through them:
    // the music and the calm motion flipped, then closed.
    if (road.menuVisits == 2)
        for (const char* name : {"SettingsButton", "MusicSwitch", "ReduceMotionSwitch", "SettingsClose"})
            plan_.add({name}, 20);
    plan_.add({"PlayButtonMainMenu", "ButtonPlay"}, pause(r));
}

void ShopStrategy::plan(host::Game&, host::Random& r, Road&) {
    if (r.range(0, 3) == 0) {
        plan_.add({"ArrowButtonRight"}, pause(r));
        plan_.add({"ArrowButtonShop"}, pause(r) + 30);
    }
    std::vector<std::string> goods{"goodHearts", "goodBigBarier", "goodChanger", "goodScaling"};
    // A Fisher-Yates shuffle: each place from the last down to the second swaps with a random one
    // at or before it, so the goods are visited in a random order.
    for (std::size_t i = goods.size(); i > 1; --i)
        std::swap(goods[i - 1], goods[static_cast<std::size_t>(r.range(0, static_cast<std::int32_t>(i) - 1))]);
    for (const std::string& good : goods) {
        plan_.add({good}, pause(r));
        for (int k = r.range(1, 3); k > 0; --k) plan_.add({"BuyButtonShop"}, pause(r));
    }
    plan_.add(kWaysOn, pause(r));
}

void ShopStrategy::act(host::Game& g, Finger& f, host::Random& r, Road& road) {
    // Set to 3 by a tap on the buy button, this reaches 0 on the third call after it. The purchase
    // counts if notEnoughText isn't showing by then.
    if (checkIn_ > 0 && --checkIn_ == 0) {
        if (!shown(g, "notEnoughText")) ++road.purchases;
    }
    if (!planned_) {
        planned_ = true;
        plan(g, r, road);
    }
    const std::string tapped = plan_.act(g, f);
    if (tapped == "BuyButtonShop") checkIn_ = 3;
    if (!tapped.empty()) idle_ = 0;
    if (plan_.empty() && ++idle_ > 400) {
        idle_ = 0;
        // Only the ways on are added, not a whole new plan, so the bot leaves instead of shopping
        // again.
        plan_.add(kWaysOn, pause(r));
    }
}

void SkinShopStrategy::plan(host::Game&, host::Random& r, Road&) {
    static const std::vector<std::string> tiles{"skinYellow", "skinGreen",    "skinOrrange", "skinBlue",
                                                "skinPink",   "skinDarkBlue", "skinPurple",  "skinDarkGreen"};
    // The draws are independent, so the same tile can come up twice.
    for (int k = r.range(1, 3); k > 0; --k) plan_.add({tiles[static_cast<std::size_t>(r.range(0, 7))]}, pause(r));
    plan_.add(kWaysOn, pause(r) + 20);
}

void SkinShopStrategy::act(host::Game& g, Finger& f, host::Random& r, Road& road) {
    road.skinShopSeen = true;
    if (!planned_) {
        planned_ = true;
        plan(g, r, road);
    }
    const std::string tapped = plan_.act(g, f);
    // None of the names in kWaysOn begins with "skin", so only tiles are counted. This counts
    // taps, not whether the skin really changed.
    if (tapped.rfind("skin", 0) == 0) ++road.skinChanges;
    if (!tapped.empty()) idle_ = 0;
    if (plan_.empty() && ++idle_ > 400) {
        idle_ = 0;
        plan_.add(kWaysOn, pause(r));
    }
}

// A longer wait than pause gives, as if reading the page.
void InformationStrategy::plan(host::Game&, host::Random& r, Road&) { plan_.add(kWaysOn, r.range(60, 240)); }

}  // namespace bot
