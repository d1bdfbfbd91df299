/*
 * Builds the pause menu in two calls. makePausePanel creates the table, caption, buttons and gear
 * out of sight and returns their refs; makePauseButton then creates the visible button and copies
 * those refs into its component, so the panel has to be built first.
 */
#include "scenes/PausePanel.h"

#include "level/ResumeButton.h"
#include "menus/ButtonHome.h"
#include "scenes/Build.h"
#include "scenes/SettingsScene.h"

namespace game {

using namespace build;

PausePanel makePausePanel(host::Game& g) {
    PausePanel p;
    p.table = g.create(hidden(dialog("pauseTable", {0, 0}, {7, 5}))).ref();
    p.text = g.create(hidden(label("pauseText", {0, 1.4f}, "Pause", 0.9f))).ref();
    host::Object& resume = g.create(hidden(button("ResumeButton", {0, 0}, {3.2f, 0.9f})));
    resume.add<ResumeButton>();
    g.create(caption("resumeCaption", resume.ref(), "Resume"));
    host::Object& home = g.create(hidden(button("ButtonHome", {0, -1.2f}, {3.2f, 0.9f})));
    home.add<ButtonHome>();
    g.create(caption("homeCaption", home.ref(), "Home"));
    // The gear beside the buttons; its panel is made last in the scene.
    host::Object& gear = makeSettingsButton(g, {2.55f, -0.6f});
    // makeSettingsButton hands back a gear that is already on show, as the main menu uses it, so
    // it is hidden here by hand to match the rest of the panel.
    gear.setShown(false);
    p.settings = gear.ref();
    p.resume = resume.ref();
    p.home = home.ref();
    return p;
}

PauseButton& makePauseButton(host::Game& g, const PausePanel& panel) {
    host::Object& o = g.create(button("PauseButton", {7.8f, 4.4f}, {0.9f, 0.9f}));
    g.create(caption("pauseCaption", o.ref(), "II", 0.45f));
    PauseButton& pb = o.add<PauseButton>();
    pb.pauseTable = panel.table;
    pb.resumeButton = panel.resume;
    pb.homeButton = panel.home;
    pb.pauseText = panel.text;
    pb.settingsButton = panel.settings;
    return pb;
}

}  // namespace game
