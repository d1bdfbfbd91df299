#include "bot/Player.h"

#include "bot/BossFight.h"
#include "bot/LevelPlay.h"
#include "bot/Menus.h"

namespace bot {

std::unique_ptr<Strategy> strategyFor(const std::string& scene) {
    if (scene == "Intro") return std::make_unique<IntroStrategy>();
    if (scene == "MainMenu") return std::make_unique<MainMenuStrategy>();
    if (scene == "1lvl") return std::make_unique<LevelStrategy>();
    if (scene == "Shop") return std::make_unique<ShopStrategy>();
    if (scene == "CustomShop") return std::make_unique<SkinShopStrategy>();
    if (scene == "Information") return std::make_unique<InformationStrategy>();
    if (scene == "Boss") return std::make_unique<BossStrategy>();
    return std::make_unique<ButtonsStrategy>();
}

void Player::act(host::Game& g) {
    finger_.beginFrame(g);
    // A scene that has just loaded (or reloaded: every level start loads "1lvl"
    // again) gets a fresh strategy; a reload makes new objects, with new ids.
    const std::vector<host::Object*> objects = g.objects();
    const std::uint64_t first = objects.empty() ? 0 : objects.front()->id();
    if (g.sceneName() != scene_ || first != firstObject_ || !strategy_) {
        scene_ = g.sceneName();
        firstObject_ = first;
        finger_.lift(g);
        strategy_ = strategyFor(scene_);
    }
    strategy_->act(g, finger_, random_, road_);
}

}  // namespace bot
