#pragma once
// The bomb changer booster button: a press spends one unit and, for 5 s of
// game time, good bombs rain instead of the level's own waves.
#include <cstdint>
#include <vector>

#include "host/script.h"

namespace game {

class ChangeBombsButton : public host::Script {
public:
    host::Ref changeCube;
    host::Ref square;
    host::Ref xChangersText;  // text element
    static inline bool isChangerActive = false;
    std::int32_t i = 0;
    std::int32_t rand = 0;
    std::vector<host::TemplateId> bombs;

    void needs(host::Needs& n) const override;
    void onStart() override;
    void onPointerPress() override;
    void onPointerRelease() override;
    void onFrame() override;

    void StopChanger();
    host::Sequence SpawnBoosters();
};

}  // namespace game
