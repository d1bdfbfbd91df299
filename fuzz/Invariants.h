#pragma once
// What must hold after every frame, whatever the player does: every stored key
// within its range, money never wrapped, the time scale one of the game's own.
#include <string>

namespace host {
class Game;
}

namespace fuzz {

// Empty when everything holds; else what broke ("Money = -3"). Once the skin
// shop has been shown, exactly one skin is chosen.
std::string brokenInvariant(host::Game& game, bool skinShopShown);

}  // namespace fuzz
