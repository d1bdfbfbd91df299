#pragma once
// The main menu's speaker button: turns the game's sound off and on. The
// choice is the store's "Sound" key (1 on, 0 off, absent on); the caption
// says which.
#include "host/script.h"

namespace game {

class SoundButton : public host::Script {
public:
    host::Ref caption;  // text element

    void needs(host::Needs& n) const override { n("caption", caption); }
    void onStart() override;
    // The M key flips the same key: the caption follows it.
    void onFrame() override;
    void onPointerPress() override;
    void onPointerRelease() override;

private:
    bool on() const;
    void show() const;
};

}  // namespace game
