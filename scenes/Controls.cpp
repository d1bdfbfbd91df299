#include "scenes/Controls.h"

#include <algorithm>
#include <string>

#include "boss/TapCubik.h"
#include "host/game.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "menus/BackButtonShop.h"
#include "menus/ButtonHome.h"
#include "menus/SettingsPanel.h"
#include "menus/ShopButton.h"

namespace game {

namespace {

host::Object* shownNamed(host::Game& g, const char* name) {
    host::Object* o = g.findByName(name);
    return o && o->shown() && !o->destroyed() ? o : nullptr;
}

bool inAFight(const host::Game& g) { return g.sceneName() == "1lvl" || g.sceneName() == "Boss"; }

// Play is over for the player once the run is lost or the level is complete.
bool over(host::Game& g) {
    return RedBomb::lose || shownNamed(g, "completeText") || shownNamed(g, "loseTable") || shownNamed(g, "winTable");
}

}  // namespace

host::Controls controls() {
    host::Controls c;
    c.pauseButton = [](host::Game& g) -> host::Object* {
        if (!inAFight(g) || g.loadPending() || PauseButton::pause || over(g)) return nullptr;
        return shownNamed(g, "PauseButton");
    };
    c.resumeButton = [](host::Game& g) -> host::Object* {
        if (!inAFight(g) || g.loadPending() || !PauseButton::pause || over(g)) return nullptr;
        return shownNamed(g, "ResumeButton");
    };
    c.backButton = [](host::Game& g) -> host::Object* {
        const std::string& s = g.sceneName();
        if (s != "Shop" && s != "CustomShop" && s != "Information") return nullptr;
        for (host::Object* o : g.objects())
            if (o->shown() && !o->destroyed() && (o->script<BackButtonShop>() || o->script<ShopButton>())) return o;
        return nullptr;
    };
    // The lose menu and the boss's end tables have no back button of their
    // own: the key leaves for the main menu as a home button would (the loss
    // was booked when the table showed, so nothing is paid twice or lost).
    c.backAction = [](host::Game& g) {
        if (!inAFight(g) || g.loadPending() || !(shownNamed(g, "loseTable") || shownNamed(g, "winTable")))
            return false;
        ButtonHome::GoHome(g);
        return true;
    };
    c.panelClose = [](host::Game& g) -> host::Object* {
        if (g.loadPending() || !SettingsPanel::open) return nullptr;
        return shownNamed(g, "SettingsClose");
    };
    c.firstButton = [](host::Game& g) -> host::Object* {
        if (g.loadPending()) return nullptr;
        // Over everything: the settings, then the panels of a fight.
        if (host::Object* first = SettingsPanel::open ? shownNamed(g, "SoundSwitch") : nullptr) return first;
        const std::string& s = g.sceneName();
        if (s == "MainMenu") return shownNamed(g, "PlayButtonMainMenu");
        if (s == "Intro") return shownNamed(g, "StartTapCube");
        if (s == "1lvl" && shownNamed(g, "loseTable")) return shownNamed(g, "ButtonPlay");
        if (s == "Boss") {
            if (shownNamed(g, "winTable")) return shownNamed(g, "winPlay");
            if (shownNamed(g, "loseTable")) return shownNamed(g, "losePlay");
        }
        if (inAFight(g) && PauseButton::pause) return shownNamed(g, "ResumeButton");
        return nullptr;
    };
    c.arena = [](host::Game& g) -> host::Object* {
        if (g.loadPending()) return nullptr;
        if (g.sceneName() == "1lvl") return shownNamed(g, "SpawnBombs");
        if (g.sceneName() == "Boss") return shownNamed(g, "TapCubik");
        return nullptr;
    };
    c.music = [](host::Game& g) -> std::string {
        const std::string& s = g.sceneName();
        if (s == "1lvl") {
            if (PauseButton::pause) return {};
            if (RedBomb::lose || shownNamed(g, "loseTable")) return "menu";
            // The tutorial plays the first level's; the hand-over to the boss the last.
            return "level" + std::to_string(std::clamp(SpawnBombs::level, 1, 4));
        }
        if (s == "Boss") {
            if (PauseButton::pause) return {};
            if (TapCubik::win || TapCubik::loseB || shownNamed(g, "winTable") || shownNamed(g, "loseTable")) return "menu";
            return "boss";
        }
        return s.empty() ? std::string{} : "menu";
    };
    c.backQuits = [](host::Game& g) { return g.sceneName() == "MainMenu" || g.sceneName() == "Intro"; };
    return c;
}

}  // namespace game
