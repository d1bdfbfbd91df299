/*
 * Runs one level from scene start to scene change. onStart picks the level, sets its starting
 * score and, for levels 1 to 4, starts a coroutine that drops bombs. The shared score rises as
 * bombs land and drives both sides: the coroutine reads it to move through its phases, and onFrame
 * compares it with the level's threshold. Passing the threshold stores the next level and reloads
 * the scene, so onStart runs again with the new value. Level 0 has no wave; presses turn its
 * tutorial pages instead.
 */
#include "level/SpawnBombs.h"

#include <utility>

#include "arena/ChangeBombsButton.h"
#include "arena/TimeBomb.h"
#include "host/game.h"
#include "host/prefs.h"
#include "level/PauseButton.h"
#include "level/RedBomb.h"
#include "profile/Texts.h"

namespace game {

namespace {
constexpr float kCaptionSeconds = 1.25f;
}  // namespace

void SpawnBombs::onStart() {
    // A new run never starts lost: the old scene's last tick may have set the
    // flag again after the button that started this run cleared it.
    RedBomb::lose = false;
    // The tutorial asked for again is played as level 0, the first run's
    // tutorial, while "Level" keeps what it holds.
    level = tutorialAgain ? 0 : prefs().get("Level");
    game().setTimeScale(1);
    switch (level) {
    case 0:
        score = 0;
        setText(scoreText, "");
        setShown(levText, false);
        setShown(scorText, false);
        setShown(teachText, true);
        if (static_cast<std::size_t>(partI) < textstForTeah.size()) setText(tecText, textstForTeah[partI]);
        if (static_cast<std::size_t>(partI) < partsOfTeach.size()) setShown(partsOfTeach[partI], true);
        return;
    case 1:
        HideTeach();
        score = 0;
        setShown(levText, true);
        setShown(completeText, false);
        setShown(teachText, false);
        setShown(scorText, true);
        setText(levelText, "Level 1");
        start(CreateBomb1lvl());
        after(kCaptionSeconds, &SpawnBombs::LevelTextHide);
        return;
    case 2:
    case 3:
    case 4: {
        // Indexed by level, so the first two entries only fill places. Each later start equals the
        // threshold of the level before: level 3 begins at 500, the mark level 2 had to pass.
        static constexpr std::int32_t startScore[] = {0, 0, 200, 500, 800};
        HideTeach();
        score = startScore[level];
        setShown(levText, true);
        setShown(teachText, false);
        setShown(completeText, false);
        setShown(scorText, true);
        setText(levelText, withNumber("Level ", level));
        if (level == 2) start(CreateBomb2lvl());
        if (level == 3) start(CreateBomb3slvl());
        if (level == 4) start(CreateBomb4slvl());
        after(kCaptionSeconds, &SpawnBombs::LevelTextHide);
        return;
    }
    case 5:
        score = 1200;
        setShown(levText, true);
        setShown(completeText, false);
        setText(levelText, "Level 5");
        game().loadScene("Boss");
        after(kCaptionSeconds, &SpawnBombs::LevelTextHide);
        return;
    default:
        return;
    }
}

void SpawnBombs::onFrame() {
    setText(scoreText, std::to_string(score));
    if (RedBomb::lose || PauseButton::pause) {
        after(0.6f, &SpawnBombs::Pause);
    } else if (level != 0) {
        static constexpr std::int32_t threshold[] = {0, 200, 500, 800, 1200};
        // The mark must be passed, not just reached: level 1 goes on at 200 and is complete at
        // 201.
        if (level >= 1 && level <= 4 && score > threshold[level]) {
            // Tested before the text is shown, so the cue is posted on the first frame past the
            // mark and not again while the text stays up.
            if (host::Object* t = find(completeText); t && !t->shown()) game().cues().post("complete", t->position());
            setShown(completeText, true);
            after(kCaptionSeconds, &SpawnBombs::v);
            // Built from level, which keeps its value until the next onStart, so repeating this
            // every frame stores the same number.
            prefs().set("Level", level + 1);
            after(50, &SpawnBombs::ReloadLevel);
        }
    }
    // Runs every frame, so another time scale lasts only while a pause or TimeBomb::isActive holds
    // it.
    if (!PauseButton::pause && !TimeBomb::isActive) game().setTimeScale(1);
    // A Pause call booked before a quick resume can fall due in slow time;
    // time must not stand still then, since the slow time's own end waits on it.
    else if (!PauseButton::pause && !RedBomb::lose && TimeBomb::isActive && game().timeScale() == 0)
        game().setTimeScale(0.6f);
}

void SpawnBombs::onPointerPress() {
    if (level != 0) return;
    const auto pages = static_cast<std::int32_t>(partsOfTeach.size());
    // With three pages, two presses turn the page and the third ends the tutorial. The signed
    // count matters for an empty list: 0 < -1 is false, so the first press ends it.
    if (partI < pages - 1) {
        ++partI;
        setShown(partsOfTeach[partI], true);
        setShown(partsOfTeach[partI - 1], false);
        if (static_cast<std::size_t>(partI) < textstForTeah.size()) setText(tecText, textstForTeah[partI]);
    } else {
        // The first run's tutorial ends by opening level 1; one asked for
        // again leaves the level where it was.
        if (!std::exchange(tutorialAgain, false)) prefs().set("Level", 1);
        game().loadScene("MainMenu");
    }
}

void SpawnBombs::HideTeach() {
    for (host::Ref page : partsOfTeach) setShown(page, false);
}

void SpawnBombs::LevelTextHide() {
    setShown(levText, false);
    game().setTimeScale(1);
}

void SpawnBombs::v() { game().loadScene("1lvl"); }
void SpawnBombs::ReloadLevel() { game().loadScene("1lvl"); }
void SpawnBombs::Pause() { game().setTimeScale(0); }

// ---------------------------------------------------------------- bomb waves

void SpawnBombs::spawn(std::size_t entry) {
    if (entry >= bombs.size()) return;
    const float x = random().range(-kSpawnHalfWidth, kSpawnHalfWidth);
    game().instantiate(bombs[entry], {x, kSpawnHeight, 0});
}

bool SpawnBombs::running() const { return !RedBomb::lose; }

host::Sequence SpawnBombs::CreateBomb1lvl() {
    if (ChangeBombsButton::isChangerActive) co_return;
    struct Phase {
        std::int32_t atMost;
        int bombs;
        float wait;
    };
    // atMost is inclusive: a score of 5 still gets one bomb every 1.5 seconds, and 6 moves on to
    // the next phase. The last phase ends at 201, the score that completes level 1.
    static constexpr Phase phases[] = {{5, 1, 1.5f}, {50, 1, 0.4f}, {100, 2, 0.3f}, {200, 3, 0.3f}};
    for (const Phase& p : phases) {
        while (score <= p.atMost && running()) {
            if (!ChangeBombsButton::isChangerActive)
                for (int k = 0; k < p.bombs; ++k) spawn(0);
            // The score changes only while the coroutine is suspended, so without this wait the
            // loop would never see its condition change.
            co_await host::wait(p.wait);
        }
    }
}

namespace {
// Template entry for a random draw r of levels 2 to 4.
std::size_t level2Entry(std::int32_t r) { return r == 0 ? 1 : r == 1 ? 2 : 0; }
std::size_t level3Entry(std::int32_t r) { return r <= 2 ? static_cast<std::size_t>(r) + 1 : 0; }
// Draws 0 to 5 give the special kinds and all others entry 0, so the last phase, which raises rMax
// from 89 to 149, makes the special kinds rarer.
std::size_t level4Entry(std::int32_t r) {
    if (r == 0) return 1;
    if (r <= 2) return 2;
    if (r <= 4) return 3;
    if (r == 5) return 4;
    return 0;
}
}  // namespace

// The limit below is exclusive, unlike atMost in level 1: level 2 leaves its first phase at 250,
// not 251.
host::Sequence SpawnBombs::randomWave(std::vector<RandomPhase> phases, std::size_t (*entryFor)(std::int32_t)) {
    for (const RandomPhase& p : phases) {
        while (score < p.below && running()) {
            if (!ChangeBombsButton::isChangerActive) spawn(entryFor(random().range(0, p.rMax)));
            co_await host::wait(p.wait);
        }
    }
}

host::Sequence SpawnBombs::CreateBomb2lvl() {
    return randomWave({{250, 66, 0.15f}, {350, 66, 0.07f}, {500, 66, 0.045f}}, level2Entry);
}

host::Sequence SpawnBombs::CreateBomb3slvl() { return randomWave({{650, 66, 0.06f}, {800, 66, 0.05f}}, level3Entry); }

host::Sequence SpawnBombs::CreateBomb4slvl() {
    return randomWave({{1000, 89, 0.04f}, {1200, 149, 0.035f}}, level4Entry);
}

}  // namespace game
