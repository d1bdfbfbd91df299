#pragma once
// The level director: starts the saved level (tutorial, bomb levels 1 to 4,
// hand-over to the boss at 5), shows the score, freezes play after a loss or
// a pause, and moves on to the next level past each threshold.
#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"
#include "profile/SaveInformation.h"

namespace game {

// Where a falling bomb appears, from the waves or the bomb changer: above the
// arena, anywhere across its width.
inline constexpr float kSpawnHalfWidth = 7.84f;
inline constexpr float kSpawnHeight = 6;

class SpawnBombs : public host::Script {
public:
    std::vector<host::TemplateId> bombs;  // 0 red; 1 to 4 the special kinds
    static inline std::int32_t score = 0;
    host::Ref scoreText;  // text element
    static inline std::int32_t level = 0;
    // The main menu's request to play the tutorial again at the next run; it
    // ends with the tutorial's last page and is not stored.
    static inline bool& tutorialAgain = SaveInformation::tutorialAgain;
    host::Ref levelText;  // text element
    host::Ref levText;
    host::Ref completeText;
    std::vector<host::Ref> partsOfTeach;
    host::Ref teachText;
    host::Ref scorText;
    host::Ref tecText;  // text element
    std::vector<std::string> textstForTeah;

    void onStart() override;
    void onFrame() override;
    void onPointerPress() override;

    void HideTeach();
    void LevelTextHide();
    void v();
    void ReloadLevel();
    void Pause();

    host::Sequence CreateBomb1lvl();
    host::Sequence CreateBomb2lvl();
    host::Sequence CreateBomb3slvl();
    host::Sequence CreateBomb4slvl();

private:
    // A phase of levels 2 to 4: while the score is below `below`, one bomb a
    // step chosen by a draw from 0 to rMax, then a wait.
    struct RandomPhase {
        std::int32_t below;
        std::int32_t rMax;
        float wait;
    };
    // Coroutine parameters are taken by value: the sequence outlives the call.
    host::Sequence randomWave(std::vector<RandomPhase> phases, std::size_t (*entryFor)(std::int32_t));
    void spawn(std::size_t entry);
    bool running() const;

    std::int32_t partI = 0;
};

}  // namespace game
