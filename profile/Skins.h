#pragma once
// The eight cube skins in the order every loop visits them: the top row of
// the skin shop left to right, then the bottom row.
#include <array>

namespace game {

struct Skin {
    const char* key;  // 2 while chosen, 0 otherwise
    float x, y;       // the selection box's place on its tile
};

// The bottom row's last tile stands at 4.42, not 4.43.
inline constexpr std::array<Skin, 8> kSkins{{
    {"YellowBlock", -4.56f, 1.86f},
    {"GreenBlock", -1.56f, 1.86f},
    {"OrrangeBlock", 1.43f, 1.86f},
    {"BlueBlock", 4.43f, 1.86f},
    {"PinkBlock", -4.56f, -0.9f},
    {"DarkBlueBlock", -1.56f, -0.9f},
    {"PurpleBlock", 1.43f, -0.9f},
    {"DarkGreenBlock", 4.42f, -0.9f},
}};

}  // namespace game
