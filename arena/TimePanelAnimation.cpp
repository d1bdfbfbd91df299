#include "arena/TimePanelAnimation.h"

#include "arena/TimeBomb.h"
#include "host/game.h"

namespace game {

void TimePanelAnimation::onStart() {
    panel = timePanel;
    // Slow time carried in from a level scene that was left while it ran lost
    // the calls that would have ended it; restarting the countdown lets it run
    // out here instead of holding the time scale off 1 for good.
    if (TimeBomb::isActive) i = 0;
}

void TimePanelAnimation::onFrame() {
    if (!TimeBomb::isActive) return;
    setShown(timePanel, true);
    if (i == 0) {
        after(3, &TimePanelAnimation::Stop);
        ++i;
        if (host::Object* o = find(panel))
            if (o->fill()) o->fill()->setFill(1);
        start(fillOfPanel());
    }
}

host::Sequence TimePanelAnimation::fillOfPanel() {
    while (TimeBomb::isActive) {
        if (host::Object* o = find(panel))
            if (host::FillImage* f = o->fill()) f->setFill(f->fill() - 1.0f / 300.0f);
        co_await host::wait(0.01f);
    }
}

void TimePanelAnimation::Stop() {
    setShown(timePanel, false);
    TimeBomb::isActive = false;
    if (host::Object* o = find(panel))
        if (o->fill()) o->fill()->setFill(1);
}

}  // namespace game
