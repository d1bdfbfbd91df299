#pragma once
// The pause button and its panel, the same in the level scene and the boss
// fight. The panel comes first in scene order; the button may come later
// (the level scene puts its lose menu between them).
#include "host/game.h"
#include "level/PauseButton.h"

namespace game {

struct PausePanel {
    host::Ref table, text, resume, home, settings;
};

// The hidden panel with its caption, resume and home buttons.
PausePanel makePausePanel(host::Game& g);
// The pause button at the top right, bound to the panel.
PauseButton& makePauseButton(host::Game& g, const PausePanel& panel);

}  // namespace game
