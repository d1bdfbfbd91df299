#pragma once
// The pause button: raises the pause flag and shows the pause panel.
#include <cstdint>
#include "host/script.h"

namespace game {

class PauseButton : public host::Script {
public:
    host::Ref pauseTable;
    host::Ref resumeButton;
    host::Ref homeButton;
    host::Ref pauseText;
    host::Ref scoreText;
    host::Ref settingsButton;
    static inline bool pause = false;
    static inline std::int32_t i = 0;

    void onStart() override;
    void onPointerPress() override;
    void onPointerRelease() override;
    void onFrame() override;
};

}  // namespace game
