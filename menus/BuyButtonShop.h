#pragma once
// The booster shop's buy button: books the good under the selection box,
// recognised by the box's exact world x, and keeps the shop's labels current.
#include <cstdint>

#include "host/script.h"

namespace game {

class BuyButtonShop : public host::Script {
public:
    host::Ref selectBox;
    host::Ref xHeartsText;  // text element: "x2", "x3" or "-_-"
    host::Ref moneytext;    // text element
    host::Ref priseOfHeart; // text element
    host::Ref xBigBariersText;  // text element
    host::Ref xChangers;    // text element
    host::Ref xScalings;    // text element
    host::Ref notEnoughText;

    // The selection box's x on each good.
    static constexpr float kHeartsX = 5.28f;
    static constexpr float kBigBarierX = -5.16f;
    static constexpr float kChangerX = -1.74f;
    static constexpr float kScalingX = 1.78f;
    static constexpr std::int32_t kBoosterPrice = 50000;
    static constexpr std::int32_t kSecondHeartPrice = 50000;
    static constexpr std::int32_t kThirdHeartPrice = 100000;
    // Where the notice shows when the money does not suffice.
    static constexpr float kNoticeX = -0.000061035f;
    static constexpr float kNoticeY = -1.75f;

    void needs(host::Needs& n) const override;
    void onPointerPress() override;
    void onPointerRelease() override;
    void onFrame() override;

    void HeartsUpdate();
    void BigBarierUpdate();
    void ChangerUpdate();
    void ScalingUpdate();
    void ifHeartBuy();
    void ifBigBarierBuy();
    void ifChangerBuy();
    void ifScalingBuy();

private:
    bool selected(float goodX) const;
    void ifBoosterBuy(float goodX, const char* key);
    void book(const char* key, std::int32_t value, std::int32_t price);
    void notEnough();
    void stockLabel(host::Ref label, const char* key);
};

}  // namespace game
