#include "menus/BuyButtonShop.h"

#include <limits>

#include "host/game.h"
#include "host/math.h"
#include "host/prefs.h"
#include "host/press.h"
#include "menus/ArrowButtonShop.h"
#include "menus/ShopEffects.h"
#include "profile/SaveInformation.h"
#include "profile/Texts.h"

namespace game {

void BuyButtonShop::needs(host::Needs& n) const {
    n("selectBox", selectBox);
    n("xHeartsText", xHeartsText);
    n("moneytext", moneytext);
    n("priseOfHeart", priseOfHeart);
    n("xBigBariersText", xBigBariersText);
    n("xChangers", xChangers);
    n("xScalings", xScalings);
    n("notEnoughText", notEnoughText);
}

void BuyButtonShop::onPointerPress() {
    host::pressFeedback(&object(), host::kBuyStep);
    ifHeartBuy();
    ifBigBarierBuy();
    ifChangerBuy();
    ifScalingBuy();
}

void BuyButtonShop::onPointerRelease() { host::releaseFeedback(&object(), host::kBuyStep); }

// Copies the stored balance into SaveInformation::money each frame, so a change made to the store
// elsewhere reaches both the label and the shared copy.
void BuyButtonShop::onFrame() {
    const std::int32_t money = prefs().get("Money");
    setText(moneytext, withNumber("$ ", money));
    SaveInformation::money = money;
    HeartsUpdate();
    BigBarierUpdate();
    ChangerUpdate();
    ScalingUpdate();
}

// The label names the heart for sale, not the hearts owned: a stored 1 shows "x2" at $50K. Below 1
// both labels keep the text they had.
void BuyButtonShop::HeartsUpdate() {
    const std::int32_t h = prefs().get("xHearts");
    // Three or more (more only in a damaged store) is sold out: a label left at
    // "x2" would sell the hearts back down to 2.
    if (h >= 3) {
        setText(xHeartsText, "-_-");
        setText(priseOfHeart, "-_-");
    } else if (h == 2) {
        setText(xHeartsText, "x3");
        setText(priseOfHeart, "$100K");
    } else if (h == 1) {
        setText(xHeartsText, "x2");
        setText(priseOfHeart, "$50K");
    }
}

void BuyButtonShop::stockLabel(host::Ref label, const char* key) { setText(label, withNumber("x", prefs().get(key))); }
void BuyButtonShop::BigBarierUpdate() { stockLabel(xBigBariersText, "xBigBariers"); }
void BuyButtonShop::ChangerUpdate() { stockLabel(xChangers, "xChangers"); }
void BuyButtonShop::ScalingUpdate() { stockLabel(xScalings, "xScalings"); }

// Exact comparison: a box off the good's x by any amount has selected nothing.
bool BuyButtonShop::selected(float goodX) const {
    // On another page nothing counts as selected, even if the box still stands at a matching x.
    if (ArrowButtonShop::pageOfShop != 1) return false;
    const host::Object* box = find(selectBox);
    return box && box->position().x == goodX;
}

void BuyButtonShop::notEnough() {
    if (host::Object* o = find(notEnoughText)) {
        o->setShown(true);
        o->setPosition({kNoticeX, kNoticeY, 0});
    }
}

void BuyButtonShop::book(const char* key, std::int32_t value, std::int32_t price) {
    prefs().set(key, value);
    setShown(notEnoughText, false);
    SaveInformation::money = host::addSat(SaveInformation::money, -std::int64_t{price});
    prefs().set("Money", SaveInformation::money);
    if (host::Object* burst = find(BuyParticle::psBuy)) game().emit(*burst, 200);
    game().cues().post("purchase", object().position());
}

void BuyButtonShop::ifHeartBuy() {
    if (!selected(kHeartsX)) return;
    // The balance spent and the heart sold are the stored ones, not what the
    // last frame left in the labels: presses queued into one frame each buy
    // from what the one before them left.
    SaveInformation::money = prefs().get("Money");
    std::int32_t price = 0, hearts = 0;
    switch (prefs().get("xHearts")) {
    case 1:
        price = kSecondHeartPrice;
        hearts = 2;
        break;
    case 2:
        price = kThirdHeartPrice;
        hearts = 3;
        break;
    default: return;  // sold out, or a count the shop does not sell from
    }
    if (SaveInformation::money >= price)
        book("xHearts", hearts, price);
    else
        notEnough();
}

void BuyButtonShop::ifBoosterBuy(float goodX, const char* key) {
    if (!selected(goodX)) return;
    SaveInformation::money = prefs().get("Money");
    const std::int32_t stock = prefs().get(key);
    // A full stock takes nothing (one more would wrap); a negative one, from a
    // damaged store, is bought up from 0.
    if (stock == std::numeric_limits<std::int32_t>::max()) return;
    // A stock of 4 becomes 5 and a stock of -3 becomes 1; a balance of exactly 50000 is enough.
    if (SaveInformation::money >= kBoosterPrice)
        book(key, stock < 0 ? 1 : stock + 1, kBoosterPrice);
    else
        notEnough();
}

void BuyButtonShop::ifBigBarierBuy() { ifBoosterBuy(kBigBarierX, "xBigBariers"); }
void BuyButtonShop::ifChangerBuy() { ifBoosterBuy(kChangerX, "xChangers"); }
void BuyButtonShop::ifScalingBuy() { ifBoosterBuy(kScalingX, "xScalings"); }

}  // namespace game
