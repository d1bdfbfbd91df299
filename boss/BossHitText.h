#pragma once
// Shows each stage-4 hit's damage at the boss: "-" and the hit points it took,
// just under the boss (clear of the bars above it), following it and fading
// for a second. It reads the boss's hit
// points and changes nothing of the fight.
#include <cstdint>

#include "host/script.h"

namespace game {

class BossHitText : public host::Script {
public:
    host::Ref boss;
    host::Ref hitText;  // a text element in the arena

    // How long the damage shows, in frames, and how far under the boss's centre.
    static constexpr int kFrames = 60;
    static constexpr float kBelow = 1.8f;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;

private:
    std::int32_t last_ = 0;
    int left_ = 0;
};

}  // namespace game
