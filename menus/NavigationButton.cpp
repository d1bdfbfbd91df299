/*
 * Each pointer event takes a fresh plan, plays its feedback and then runs the plan's action on the
 * one event that onPress picks, so a press with its release acts once. The action puts shared
 * state back before it asks for a scene, so a loaded scene finds it already set.
 */
#include "menus/NavigationButton.h"

#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "level/RedBomb.h"
#include "menus/ArrowButtonShop.h"

namespace game {

void NavigationButton::feedback(const Plan& p, bool pressed) {
    switch (p.feedback) {
    case Feedback::Step:
        if (pressed)
            host::pressFeedback(&object(), p.step);
        else
            host::releaseFeedback(&object(), p.step);
        break;
    case Feedback::Shrink: {
        // Press and release add opposite amounts, so the size comes back only when both events
        // arrive with the same step.
        const float d = pressed ? -p.step : p.step;
        const host::Vec3 s = object().localScale();
        object().setLocalScale({s.x + d, s.y + d, s.z});
        break;
    }
    case Feedback::Slide:
        for (host::Ref r : p.pieces)
            if (host::Object* o = find(r)) {
                // A piece at x 1.00 goes to 0.93 on press and returns on release; one that find
                // cannot resolve is skipped.
                const host::Vec3 q = o->position();
                o->setPosition({q.x + (pressed ? -0.07f : 0.07f), q.y, q.z});
            }
        break;
    case Feedback::None:
        break;
    }
}

void NavigationButton::act(const Plan& p) {
    if (p.clearsLoss) RedBomb::lose = false;
    if (p.fromLevelOne) prefs().set("Level", 1);
    if (p.timeRuns) game().setTimeScale(1);
    if (!p.address.empty()) web().open(p.address);
    if (!p.scene.empty()) game().loadScene(p.scene);  // the host refuses a name it does not know
}

// The feedback comes first in both events, before the button's own action.
void NavigationButton::onPointerPress() {
    const Plan p = plan();
    feedback(p, true);
    if (p.firstShopPage) ArrowButtonShop::pageOfShop = 1;
    if (p.onPress) act(p);
}

void NavigationButton::onPointerRelease() {
    const Plan p = plan();
    feedback(p, false);
    if (!p.onPress) act(p);
}

}  // namespace game
