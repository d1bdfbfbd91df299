#pragma once
// The player's side of the boss arena: the intro dialogue, the drags that
// move the cube within bounds set by the stage, and the tap that stops the
// damage cursor. Holds the stage and the fight's outcome for the scene.
#include <cstdint>

#include "host/script.h"

namespace game {

class TapCubik : public host::Script {
public:
    static inline std::int32_t bossSTAGE = 0;
    host::Ref player;
    static inline float mousPPX = 8.28f;
    static inline float mous_PPX = -8.28f;
    static inline float mousPPXy = 3.75f;
    static inline float mous_PPXy = -3.75f;
    static inline bool loseB = false;
    static inline bool bossLOSE = false;
    host::Ref bossSpeakingText;  // text element
    static inline bool win = false;
    std::int32_t l = 0;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onFrame() override;
    void onPointerPress() override;
    void onPointerDrag() override;
    void onPointerRelease() override;
    void lChange();

private:
    // The press held now turned the dialogue: it and its drags only talk.
    bool talking_ = false;
    // The cube may follow the player now: the gates a drag has.
    bool movable(const host::Object* cube) const;
    void steer();
};

}  // namespace game
