// The booster shop "Shop" and the skin shop "CustomShop".
#include <map>
#include <string>

#include "menus/ArrowButtonRight.h"
#include "menus/ArrowButtonShop.h"
#include "menus/BuyBox.h"
#include "menus/BuyButtonShop.h"
#include "menus/CustomShop.h"
#include "menus/ShopEffects.h"
#include "menus/ShopLook.h"
#include "profile/Skins.h"
#include "scenes/Build.h"
#include "scenes/MenuScenes.h"
#include "scenes/SkinMaterials.h"

namespace game {

using namespace build;
using host::Vec2;
using host::Vec3;

namespace {

constexpr host::Color kCard{0.17f, 0.2f, 0.32f, 1};
constexpr host::Color kBuyButton{0.2f, 0.62f, 0.32f, 1};
constexpr host::Color kBoxColor{1, 1, 1, 0.9f};
// One page of the list is the width of the view.
constexpr float kPageWidth = 17.78f;
// Height of the cards' centres, shared by the two arrows. A card is 3.8 high, so its lower edge
// lies at -1.4.
constexpr float kGoodsY = 0.5f;
// Goods lie behind the selection box (depth 5.65), their labels in front of it.
constexpr float kGoodDepth = 6;
// Counted from the parent: on a card at depth 6 a label comes to 5, nearer the camera than the box
// at 5.65.
constexpr float kLabelDepth = -1;

// A text in the arena, on a parent or at the scene root.
host::ObjectDef worldText(std::string name, host::Ref parent, Vec3 pos, std::string text, float size,
                          host::Color color = kWhite) {
    host::ObjectDef d;
    d.name = std::move(name);
    d.parent = parent;
    d.position = pos;
    d.text = host::TextDef{std::move(text), size, color, host::Align::Center};
    return d;
}

// The slide of the list: at rest on a page, or moving over 0.4 s between them.
std::vector<host::Clip> listClips() {
    // Moving the list one page width to the left brings what stands at x 17.78 to the middle.
    // Values 1 and 3 hold a page, 2 and 4 slide to the other one. Each slide ends where a resting
    // clip holds (2 ends on page2, as does 3; 4 ends on page1, as does 1), so going from a slide
    // to its rest causes no jump.
    const Vec3 page1{0, 0, 0}, page2{-kPageWidth, 0, 0};
    return {
        {"rt", 1, {{0, page1}}, {}, {}},
        {"rt", 2, {{0, page1}, {0.4f, page2}}, {}, {}},
        {"rt", 3, {{0, page2}}, {}, {}},
        {"rt", 4, {{0, page2}, {0.4f, page1}}, {}, {}},
    };
}

}  // namespace

// Builds the booster shop so that whatever a component points at exists before the component is
// bound: the selection box before the cards, the cards' texts and the notice before the buy
// button, and both arrows before either is given the other's ref. Keep that order when adding
// objects, because the refs are taken from objects already created.
void buildShop(host::Game& g) {
    startMenuScene(g);
    g.create(label("title", {0, 4.3f}, "Boosters", 0.8f, kGold));
    const host::Ref moneytext = g.create(label("moneytext", {6.3f, 4.3f}, "", 0.5f, kGold)).ref();

    host::ObjectDef listDef = holder("ShopList");
    listDef.clips = listClips();
    host::Object& list = g.create(listDef);
    list.add<ShopList>();
    // The list opens at rest on page one, the clip whose rt value is 1.
    list.animator()->setInteger("rt", 1);

    // Larger than a card by 0.15 on each side (3.3 by 4.1 around 3 by 3.8), so the frame stays
    // visible around a card it is centred on.
    host::ObjectDef boxDef = shape("selectBox", {0, -3, BuyBox::kBoxDepth}, {3.3f, 4.1f}, kBoxColor,
                                   host::ShapeKind::Frame);
    const host::Ref selectBox = g.create(boxDef).ref();

    // A good: a card on the list with a name, its count and its price.
    struct Good {
        const char* name;
        float x;
        const char* title;
        const char* countName;
        const char* count;
        const char* priceName;
        const char* price;
        host::Color color;
        const char* note;  // what it does, under the card
    };
    // Each x comes from BuyButtonShop, so cards and buy button work from the same positions; move
    // a good by changing the constant there. The booster counts start empty, while the heart's
    // starts as "x2".
    const Good goods[] = {
        {"goodBigBarier", BuyButtonShop::kBigBarierX, "Big barrier", "xBigBariersText", "", "bigBarierPrice", "$50K",
         kButton, "Wide shield, 7 s"},
        {"goodChanger", BuyButtonShop::kChangerX, "Changer", "xChangers", "", "changerPrice", "$50K", kButton,
         "No red bombs, 5 s"},
        {"goodScaling", BuyButtonShop::kScalingX, "Scaling", "xScalings", "", "scalingPrice", "$50K", kButton,
         "Smaller cube, 3 s"},
        {"goodHearts", BuyButtonShop::kHeartsX, "Heart", "xHeartsText", "x2", "priseOfHeart", "$50K", kRed,
         "+1 heart a run"},
    };
    // The boosters' pictures are their buttons' in the level, on a square of
    // the buttons' colour; the heart is a heart.
    struct Piece {
        // Has to match the name of a Good exactly, or the piece is never created.
        const char* good;
        const char* name;
        // Measured from the icon's centre, which lies 0.45 above the card's: the barrier's bar at
        // 0.18 ends up at 0.5 + 0.45 + 0.18 = 1.13 in the arena.
        Vec2 at, size;
        host::Color color;
        host::ShapeKind kind;
        Look look;
    };
    static constexpr Piece pieces[] = {
        {"goodBigBarier", "goodBigBarierBar", {0, 0.18f}, {0.82f, 0.15f}, kBarrier, host::ShapeKind::Rect, Look::Plain},
        {"goodBigBarier", "goodBigBarierCube", {0, -0.11f}, {0.24f, 0.24f}, kGold, host::ShapeKind::Rect, Look::Cube},
        {"goodChanger", "goodChangerFrom", {-0.23f, 0}, {0.35f, 0.35f}, kRed, host::ShapeKind::Circle, Look::Plain},
        {"goodChanger", "goodChangerTo", {0.23f, 0}, {0.35f, 0.35f}, kGreen, host::ShapeKind::Circle, Look::Plain},
        {"goodScaling", "goodScalingBig", {0, 0}, {0.57f, 0.57f}, kGold, host::ShapeKind::Frame, Look::Plain},
        {"goodScaling", "goodScalingSmall", {0, 0}, {0.31f, 0.31f}, kGold, host::ShapeKind::Rect, Look::Plain},
    };
    // Count and price texts by object name, filled by the loop and read when the buy button is
    // bound. A misspelt name still compiles: operator[] then adds an empty entry and hands out a
    // default ref.
    std::map<std::string, host::Ref> texts;
    for (const Good& good : goods) {
        host::ObjectDef card = shape(good.name, {good.x, kGoodsY, kGoodDepth}, {3, 3.8f}, kCard, host::ShapeKind::Rect,
                                     Look::Tile);
        card.parent = list.ref();
        card.pointerArea = Vec2{3, 3.8f};
        host::Object& c = g.create(card);
        BuyBox& buy = c.add<BuyBox>();
        buy.selectBox = selectBox;
        // The card's own place on the list, which equals its place in the arena while the list
        // rests on page one.
        buy.x = good.x;
        buy.y = kGoodsY;
        const bool heart = std::string(good.name) == "goodHearts";
        host::ObjectDef icon = shape(std::string(good.name) + "Icon", {0, 0.45f, 0}, {1.1f, 1.1f}, good.color,
                                     heart ? host::ShapeKind::Circle : host::ShapeKind::Rect,
                                     heart ? Look::Heart : Look::Plain);
        icon.parent = c.ref();
        const host::Ref iconRef = g.create(icon).ref();
        for (const Piece& p : pieces) {
            // The std::string makes this compare characters; two plain const char* would be
            // compared by address. The heart matches no piece, since its icon is already the whole
            // picture.
            if (std::string(p.good) != good.name) continue;
            host::ObjectDef d = shape(p.name, {p.at.x, p.at.y, 0}, p.size, p.color, p.kind, p.look);
            d.parent = iconRef;
            g.create(d);
        }
        // On the list, under the card (not on it), so it slides with the card and stays clear of the notice.
        host::ObjectDef note = worldText(std::string(good.name) + "Note", list.ref(),
                                         {good.x, kGoodsY - 2.85f, kLabelDepth}, good.note, 0.3f, {0.8f, 0.82f, 0.9f, 1});
        note.text->wrap = 3.3f;  // short of the next card's note
        g.create(note);
        g.create(worldText(std::string(good.name) + "Title", c.ref(), {0, 1.45f, kLabelDepth}, good.title, 0.4f));
        texts[good.countName] =
            g.create(worldText(good.countName, c.ref(), {0, -0.65f, kLabelDepth}, good.count, 0.45f)).ref();
        texts[good.priceName] =
            g.create(worldText(good.priceName, c.ref(), {0, -1.4f, kLabelDepth}, good.price, 0.45f, kGold)).ref();
    }
    // The second page: one page width to the right, with its left edge at 11.78 and so outside the
    // view until the list slides and brings it to x 0. It gets no BuyBox, so it cannot be picked
    // like a good.
    host::ObjectDef more = shape("moreSoon", {kPageWidth, kGoodsY, kGoodDepth}, {12, 3.8f}, kCard);
    more.parent = list.ref();
    const host::Ref moreSoon = g.create(more).ref();
    g.create(worldText("moreSoonText", moreSoon, {0, 0, kLabelDepth}, "More soon", 0.8f, kGold));

    // Made at the scene root, so it stays put while the list slides. Its height of -1.75 falls
    // between the cards' lower edge at -1.4 and the notes centred at -2.35. The buy button and
    // both arrows share this one object.
    host::ObjectDef notice = worldText("notEnoughText", {}, {0, -1.75f, 0}, "Not enough money", 0.45f, kRed);
    notice.shown = false;
    const host::Ref notEnoughText = g.create(notice).ref();

    g.create(effect("BuyParticle", {0, -2.2f, 0}, kGold, 5)).add<BuyParticle>();

    host::Object& buyButton = g.create(button("BuyButtonShop", {0, -3.4f}, {3.5f, 1.1f}, kBuyButton));
    g.create(caption("buyCaption", buyButton.ref(), "Buy", 0.55f));
    BuyButtonShop& buy = buyButton.add<BuyButtonShop>();
    buy.selectBox = selectBox;
    buy.xHeartsText = texts["xHeartsText"];
    buy.moneytext = moneytext;
    // Of the four price texts only the heart's is bound; the boosters keep a ref in the map that
    // this function does not pass on.
    buy.priseOfHeart = texts["priseOfHeart"];
    buy.xBigBariersText = texts["xBigBariersText"];
    buy.xChangers = texts["xChangers"];
    buy.xScalings = texts["xScalings"];
    buy.notEnoughText = notEnoughText;

    ShopLook& look = g.create(holder("ShopLook")).add<ShopLook>();
    look.selectBox = selectBox;
    look.buyButton = buyButton.ref();
    // Hearts come first here, unlike in the goods table, so an index into one does not fit the
    // other.
    look.goodsX = {BuyButtonShop::kHeartsX, BuyButtonShop::kBigBarierX, BuyButtonShop::kChangerX,
                   BuyButtonShop::kScalingX};

    host::Object& right = g.create(button("ArrowButtonRight", {8.2f, kGoodsY}, {1.1f, 1.8f}));
    g.create(caption("rightCaption", right.ref(), ">", 0.7f));
    // Hidden at the start because the list opens on its first page, with nothing further left.
    // Each arrow holds the other's ref, so both objects are made before either component is added.
    host::Object& left = g.create(hidden(button("ArrowButtonShop", {-8.2f, kGoodsY}, {1.1f, 1.8f})));
    g.create(caption("leftCaption", left.ref(), "<", 0.7f));
    ArrowButtonRight& r = right.add<ArrowButtonRight>();
    r.arrowLeft = left.ref();
    r.notEnoughText = notEnoughText;
    ArrowButtonShop& l = left.add<ArrowButtonShop>();
    l.arrowRight = right.ref();
    l.notEnoughText = notEnoughText;

    addBackButton(g);
}

// Builds the skin shop: one selection box, shared by a tile for each skin and by the CustomShop
// component. The box starts on the first skin and is 2.6 by 2.5, so it stands out around a tile of
// 2.1 by 2.1.
void buildCustomShop(host::Game& g) {
    startMenuScene(g);
    g.create(label("title", {0, 4.3f}, "Skins", 0.8f, kGold));
    host::ObjectDef boxDef = shape("selectBox", {kSkins[0].x, kSkins[0].y, BuyBox::kBoxDepth}, {2.6f, 2.5f},
                                   kBoxColor, host::ShapeKind::Frame);
    const host::Ref selectBox = g.create(boxDef).ref();
    static constexpr const char* kTileNames[] = {"skinYellow", "skinGreen",    "skinOrrange", "skinBlue",
                                                 "skinPink",   "skinDarkBlue", "skinPurple",  "skinDarkGreen"};
    // One index runs through kSkins, kSkinColors and kTileNames, so the three must keep the same
    // order and length. The loop ends at kSkins.size(); a ninth skin without a ninth name would
    // read past the end of kTileNames.
    for (std::size_t k = 0; k < kSkins.size(); ++k) {
        host::ObjectDef tile = shape(kTileNames[k], {kSkins[k].x, kSkins[k].y, 6}, {2.1f, 2.1f}, kSkinColors[k],
                                     host::ShapeKind::Rect, Look::Tile);
        tile.pointerArea = Vec2{2.1f, 2.1f};
        BuyBox& b = g.create(tile).add<BuyBox>();
        b.selectBox = selectBox;
        // Tiles have no parent, so these are arena coordinates as they stand, the same pair the
        // tile was placed with.
        b.x = kSkins[k].x;
        b.y = kSkins[k].y;
    }
    g.create(label("hint", {0, -3.2f}, "Tap a colour: your cube wears it from the next level.", 0.4f));
    g.create(holder("CustomShop")).add<CustomShop>().selectBox = selectBox;
    addBackButton(g);
}

}  // namespace game
