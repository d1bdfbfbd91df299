#include "bot/Look.h"
#include "bot/Strategy.h"

namespace bot {

namespace {
// A step whose buttons never show is given up after this many frames.
constexpr int kGiveUp = 180;
}  // namespace

std::string Plan::act(host::Game& g, Finger& f) {
    if (steps_.empty() || f.busy()) return {};
    Step& s = steps_.front();
    if (++waited_ < s.wait) return {};
    for (const std::string& name : s.names) {
        if (host::Object* o = shown(g, name); o && o->pointerArea()) {
            f.tap(g, screenOf(g, *o));
            std::string tapped = name;  // the step owns the name
            steps_.pop_front();
            waited_ = 0;
            return tapped;
        }
    }
    if (waited_ > s.wait + kGiveUp) {
        steps_.pop_front();
        waited_ = 0;
    }
    return {};
}

}  // namespace bot
