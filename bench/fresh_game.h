#pragma once
// A fresh game as the driver makes one: every class-wide field at its first
// value while it lives, a store in memory and the scripted services.
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace bench {

struct FreshGame {
    game::FieldSnapshot fields;
    host::MemoryPrefs prefs;
    host::ScriptedAds ads;
    host::RecordingWeb web;
    host::Game game{{prefs, ads, web}, game::makeGame().scenes};
};

}  // namespace bench
