#pragma once
// The hearts row: one to three heart slots, the hearts left, and the money pop-up.
#include <cstdint>
#include <vector>
#include "host/script.h"

namespace game {

class TapCube : public host::Script {
public:
    std::vector<host::Ref> hearts;  // 0, 2, 4 hearts; 1, 3, 5 their companions; 6 the panel
    static inline bool moneyBomb = false;
    host::Ref ps1;
    host::Ref plusText;
    host::Ref plusTextic;  // text element

    void onCreate() override;
    void onFrame() override;
    void HJGYTU();

private:
    std::int32_t startXHearts = 0;
    std::int32_t i = 0;
};

}  // namespace game
