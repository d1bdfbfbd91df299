// The class-wide fields of the menus and shops, for the table in profile/Fields.h.
#include "profile/Fields.h"

#include "menus/ArrowButtonShop.h"
#include "menus/LoseMenu.h"
#include "menus/SettingsPanel.h"
#include "menus/ShopEffects.h"

namespace game {

void menusFields(std::vector<Field>& out) {
    out.insert(out.end(), {
        // Level and score.
        {"SettingsPanel.open", &SettingsPanel::open},
        // Hearts and money.
        {"LoseMenu.plusWatchMon", &LoseMenu::plusWatchMon},
        // Shop.
        {"ArrowButtonShop.pageOfShop", &ArrowButtonShop::pageOfShop},
        // Handles registered at creation.
        {"BuyParticle.psBuy", &BuyParticle::psBuy},
        {"ShopList.anim", &ShopList::anim},
    });
}

}  // namespace game
