#pragma once
// The settings panel: a gear button opens it over the scene (over the pause
// panel in a fight, which stays paused); its switches act at once and say
// their state in words. While it shows, a shade behind it takes every press
// that misses it, and the back key closes it.
#include <string>
#include <vector>

#include "host/script.h"

namespace game {

class SettingsPanel : public host::Script {
public:
    static inline bool open = false;
    // Everything the panel shows, in scene order; the vibration switch only
    // where the device can vibrate.
    std::vector<host::Ref> parts;
    host::Ref vibrationSwitch;
    host::Ref close;
    // The switches and buttons one under the other from `top`, `step` apart;
    // a hidden vibration switch leaves no gap.
    std::vector<host::Ref> rows;
    float top = 0, step = 1;

    void onStart() override;
    void onFrame() override;
    void show() const;
};

// The gear: opens the panel.
class SettingsButton : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

class SettingsClose : public host::Script {
public:
    void onPointerPress() override;
    void onPointerRelease() override;
};

// One switch of the store: its caption reads "LABEL: on" or "LABEL: off".
class SettingSwitch : public host::Script {
public:
    std::string key;
    std::string label;
    host::Ref caption;  // text element

    void needs(host::Needs& n) const override { n("caption", caption); }
    void onStart() override { show(); }
    // The M key and the main menu's speaker button flip "Sound" too: the caption follows.
    void onFrame() override { show(); }
    void onPointerPress() override;
    void onPointerRelease() override;
    bool on() const;

private:
    void show() const;
};

// The main menu's request to play the tutorial at the next Play; a second
// press takes the request back.
class TutorialAgainButton : public host::Script {
public:
    host::Ref caption;  // text element

    void needs(host::Needs& n) const override { n("caption", caption); }
    void onStart() override { show(); }
    void onFrame() override { show(); }
    void onPointerPress() override;
    void onPointerRelease() override;

private:
    void show() const;
};

}  // namespace game
