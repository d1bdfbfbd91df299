#include "profile/Fields.h"

#include <cstdio>
#include <sstream>

#include "arena/BarierParticle.h"
#include "arena/Barier.h"
#include "arena/BigBarierAnimation.h"
#include "arena/BigBarierButton.h"
#include "arena/CameraShaking.h"
#include "arena/ChangeBombsButton.h"
#include "arena/DeathParticle.h"
#include "arena/MoneyParticle.h"
#include "arena/ParticleMediacl.h"
#include "arena/ParticleRed.h"
#include "arena/ParticleRed2.h"
#include "arena/ParticleTimeBomb.h"
#include "arena/PolAnimation.h"
#include "arena/SCalingButton.h"
#include "arena/Spike.h"
#include "arena/TimeBomb.h"
#include "arena/TimePanelAnimation.h"
#include "arena/Wall2Animation.h"
#include "arena/wall1Animation.h"
#include "boss/Boss.h"
#include "boss/BossRandomMoving.h"
#include "boss/CamerShake.h"
#include "boss/LazerTriangle.h"
#include "boss/TapCubik.h"
#include "host/game.h"
#include "level/MoneyBomb.h"
#include "level/PauseButton.h"
#include "level/PlayerMovingCube.h"
#include "level/RedBomb.h"
#include "level/SpawnBombs.h"
#include "level/TapCube.h"
#include "menus/ArrowButtonShop.h"
#include "menus/BuyParticle.h"
#include "menus/LoseMenu.h"
#include "menus/SettingsPanel.h"
#include "menus/ShopList.h"
#include "profile/SaveInformation.h"

namespace game {

std::vector<Field> classWideFields() {
    return {
        // Run outcome and pause.
        {"RedBomb.lose", &RedBomb::lose},
        {"PauseButton.pause", &PauseButton::pause},
        {"PauseButton.i", &PauseButton::i},
        {"RedBomb.shooting", &RedBomb::shooting},
        // Level and score.
        {"SpawnBombs.level", &SpawnBombs::level},
        {"SpawnBombs.score", &SpawnBombs::score},
        {"SpawnBombs.tutorialAgain", &SpawnBombs::tutorialAgain},
        {"SettingsPanel.open", &SettingsPanel::open},
        // Hearts and money.
        {"SaveInformation.xHearts", &SaveInformation::xHearts},
        {"SaveInformation.money", &SaveInformation::money},
        {"SaveInformation.highScore", &SaveInformation::highScore},
        {"RedBomb.lifes", &RedBomb::lifes},
        {"MoneyBomb.plus", &MoneyBomb::plus},
        {"TapCube.moneyBomb", &TapCube::moneyBomb},
        {"LoseMenu.plusWatchMon", &LoseMenu::plusWatchMon},
        // Cube bounds and walls.
        {"PlayerMovingCube.mousPPX", &PlayerMovingCube::mousPPX},
        {"PlayerMovingCube.mous_PPX", &PlayerMovingCube::mous_PPX},
        {"PolAnimation.firstWALLcolor", &PolAnimation::firstWALLcolor},
        {"PolAnimation.secondWALLcolor", &PolAnimation::secondWALLcolor},
        {"Spike.shouldAnimSpike1", &Spike::shouldAnimSpike1},
        // Boosters and slow time.
        {"BigBarierButton.isBigBarier", &BigBarierButton::isBigBarier},
        {"BigBarierButton.xBigBariers", &BigBarierButton::xBigBariers},
        {"Barier.isActiveBarier", &Barier::isActiveBarier},
        {"Barier.idleBarier", &Barier::idleBarier},
        {"ChangeBombsButton.isChangerActive", &ChangeBombsButton::isChangerActive},
        {"SCalingButton.isScaling", &SCalingButton::isScaling},
        {"TimeBomb.isActive", &TimeBomb::isActive},
        {"TimePanelAnimation.i", &TimePanelAnimation::i},
        // Effects.
        {"CameraShaking.shouldShake", &CameraShaking::shouldShake},
        // Boss fight.
        {"Boss.hp", &Boss::hp},
        {"Boss.o", &Boss::o},
        {"Boss.my", &Boss::my},
        {"Boss.isGameBoss", &Boss::isGameBoss},
        {"Boss.isStopKursor", &Boss::isStopKursor},
        {"BossRandomMoving.speed", &BossRandomMoving::speed},
        {"CamerShake.bossTouchWall", &CamerShake::bossTouchWall},
        {"CamerShake.lazerShake", &CamerShake::lazerShake},
        {"CamerShake.shoot", &CamerShake::shoot},
        {"CamerShake.damageForBoss", &CamerShake::damageForBoss},
        {"LazerTriangle.isLazer", &LazerTriangle::isLazer},
        {"TapCubik.bossSTAGE", &TapCubik::bossSTAGE},
        {"TapCubik.mousPPX", &TapCubik::mousPPX},
        {"TapCubik.mous_PPX", &TapCubik::mous_PPX},
        {"TapCubik.mousPPXy", &TapCubik::mousPPXy},
        {"TapCubik.mous_PPXy", &TapCubik::mous_PPXy},
        {"TapCubik.bossLOSE", &TapCubik::bossLOSE},
        {"TapCubik.loseB", &TapCubik::loseB},
        {"TapCubik.win", &TapCubik::win},
        // Shop.
        {"ArrowButtonShop.pageOfShop", &ArrowButtonShop::pageOfShop},
        // Handles registered at creation.
        {"ParticleRed.ps", &ParticleRed::ps},
        {"ParticleRed2.ps2", &ParticleRed2::ps2},
        {"ParticleMediacl.psMed", &ParticleMediacl::psMed},
        {"MoneyParticle.psMoney", &MoneyParticle::psMoney},
        {"ParticleTimeBomb.psTime", &ParticleTimeBomb::psTime},
        {"DeathParticle.psDeath", &DeathParticle::psDeath},
        {"BarierParticle.psBarier", &BarierParticle::psBarier},
        {"BuyParticle.psBuy", &BuyParticle::psBuy},
        {"BigBarierAnimation.bigBarierAnim", &BigBarierAnimation::bigBarierAnim},
        {"ShopList.anim", &ShopList::anim},
        {"wall1Animation.animW", &wall1Animation::animW},
        {"Wall2Animation.animW2", &Wall2Animation::animW2},
        {"wall1Animation.wall2Rend", &wall1Animation::wall2Rend},
        {"Wall2Animation.wall1Rend", &Wall2Animation::wall1Rend},
    };
}

const Field* findField(const std::vector<Field>& fields, const std::string& name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

FieldSnapshot::FieldSnapshot() {
    for (const auto& f : classWideFields())
        std::visit([&](auto* p) { values_.emplace_back(f.ptr, Value{*p}); }, f.ptr);
}

void FieldSnapshot::restore() const {
    // The pair by name: clang 14 does not let a lambda capture a structured binding.
    for (const auto& entry : values_)
        std::visit(
            [&entry](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<T>(entry.second);
            },
            entry.first);
}

namespace {
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string fieldText(const Field& f, const host::Game* scene) {
    struct Text {
        const host::Game* scene;
        std::string operator()(bool* p) const { return *p ? "true" : "false"; }
        std::string operator()(std::int32_t* p) const { return std::to_string(*p); }
        std::string operator()(float* p) const { return number(*p); }
        std::string operator()(host::Color* p) const {
            std::string s = "(";
            for (float c : {p->r, p->g, p->b}) (s += number(c)) += ", ";
            return (s += number(p->a)) += ")";
        }
        std::string operator()(host::Ref* p) const {
            const host::Object* o = scene ? scene->find(*p) : nullptr;
            return o ? o->name() : "null";
        }
    };
    return std::visit(Text{scene}, f.ptr);
}

}  // namespace game
