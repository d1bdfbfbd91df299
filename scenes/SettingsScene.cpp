/*
 * Builds the gear button and the settings panel. makeSettingsPanel puts a SettingsPanel component
 * on an empty holder, then creates the shade, dialog, title, switches and close button hidden and
 * records their refs in that component. The order of creation counts, since later objects are
 * drawn over earlier ones: the shade comes first and the controls after the dialog.
 */
#include "scenes/SettingsScene.h"

#include "host/feel.h"
#include "menus/SettingsPanel.h"
#include "scenes/Build.h"

namespace game {

using namespace build;

namespace {
constexpr host::Color kShade{0, 0, 0, 0.55f};
constexpr host::Color kSwitch{0.3f, 0.36f, 0.6f, 1};
constexpr float kGear = 1.2f;
constexpr float kSwitchHeight = 1.1f;
}  // namespace

host::Object& makeSettingsButton(host::Game& g, host::Vec2 at) {
    host::Object& o = g.create(button("SettingsButton", at, {kGear, kGear}));
    g.create(caption("settingsCaption", o.ref(), "⚙", 0.8f));
    o.add<SettingsButton>();
    return o;
}

void makeSettingsPanel(host::Game& g, bool mainMenu) {
    // This local name hides the helper panel(), which is why the shade below is made with
    // build::panel.
    SettingsPanel& panel = g.create(holder("Settings", {}, host::Space::Screen)).add<SettingsPanel>();
    // The shade takes every press that misses the panel, so nothing under it is reached.
    // A see-through shade over the whole view, in its own colour.
    host::ObjectDef cover = hidden(build::panel("settingsShade", {0, 0}, {17.8f, 10}, kShade, Look::Plain));
    cover.pointerArea = host::Vec2{17.8f, 10};
    panel.parts.push_back(g.create(cover).ref());
    panel.parts.push_back(g.create(hidden(dialog("SettingsPanel", {0, 0}, {8.6f, 8.8f}))).ref());
    panel.parts.push_back(g.create(hidden(label("settingsTitle", {0, 3.75f}, "Settings", 0.6f))).ref());

    struct Row {
        const char* name;
        const char* key;
        const char* label;
    };
    static constexpr Row rows[] = {
        {"SoundSwitch", host::Feel::kSound, "Sound"},
        {"MusicSwitch", host::Feel::kMusic, "Music"},
        {"VibrationSwitch", host::Feel::kVibration, "Vibration"},
        {"ReduceMotionSwitch", host::Feel::kReduceMotion, "Reduce motion"},
    };
    // Rows are 1.3 apart, so the four switches sit at 2.5, 1.2, -0.1 and -1.4. The component gets
    // the same two numbers the loop starts from.
    panel.top = 2.5f;
    panel.step = kSwitchHeight + 0.2f;
    float y = panel.top;
    for (const Row& r : rows) {
        host::Object& o = g.create(hidden(button(r.name, {0, y}, {6, kSwitchHeight}, kSwitch)));
        SettingSwitch& s = o.add<SettingSwitch>();
        s.key = r.key;
        s.label = r.label;
        s.caption = g.create(caption(std::string(r.name) + "Caption", o.ref(), "")).ref();
        // The vibration switch stays out of parts and is held on its own, yet it is still listed
        // in rows and takes up its slot.
        if (s.key == host::Feel::kVibration) panel.vibrationSwitch = o.ref();
        else panel.parts.push_back(o.ref());
        panel.rows.push_back(o.ref());
        y -= panel.step;
    }
    // After the loop y is the next free slot, -2.7. The button's lower edge is then at -3.25, just
    // above the close button's upper edge at -3.4, so one more row would need the layout moved.
    if (mainMenu) {
        host::Object& o = g.create(hidden(button("TutorialAgainButton", {0, y}, {6, kSwitchHeight}, kSwitch)));
        o.add<TutorialAgainButton>().caption = g.create(caption("tutorialAgainCaption", o.ref(), "")).ref();
        panel.parts.push_back(o.ref());
        panel.rows.push_back(o.ref());
    }
    host::Object& close = g.create(hidden(button("SettingsClose", {0, -3.85f}, {3.2f, 0.9f})));
    g.create(caption("settingsCloseCaption", close.ref(), "Close"));
    close.add<SettingsClose>();
    panel.parts.push_back(close.ref());
    panel.close = close.ref();
}

}  // namespace game
