// Random pointer streams into every scene: presses, releases and drags at any
// position, with any number of frames between them (at most 3,600 an input).
// After every frame the invariants must hold; no crash, no sanitizer report.
//
// An input reads as: scene, profile, ads and seed bytes, then events of
// [kind][x: 2 bytes][y: 2 bytes], where kind picks press, release, move or a
// run of frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/Invariants.h"
#include "host/ads.h"
#include "host/game.h"
#include "host/prefs.h"
#include "host/web.h"
#include "profile/Fields.h"
#include "scenes/Game.h"

namespace {

constexpr int kMaxFrames = 3600;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A screen position over the window and a little beyond each edge.
host::Vec2 position(Bytes& in) {
    const float x = static_cast<float>(in.word()) / 65535.0f * 1400.0f - 60.0f;
    const float y = static_cast<float>(in.word()) / 65535.0f * 840.0f - 60.0f;
    return {x, y};
}

// A profile the way play leaves it, so that every level and shop is reached.
void profile(host::Prefs& p, Bytes& in) {
    const std::uint8_t kind = in.byte();
    if (kind % 4 == 0) return;  // none: the first run
    p.set("HighScore", in.word());
    p.set("Money", kind % 4 == 3 ? 2'000'000'000 : in.word());
    p.set("xHearts", 1 + in.byte() % 3);
    p.set("Attemps", in.byte() % 4);
    const char* skins[] = {"GreenBlock", "YellowBlock", "OrrangeBlock", "PinkBlock",
                           "BlueBlock",  "PurpleBlock", "DarkBlueBlock", "DarkGreenBlock"};
    const int chosen = in.byte() % 8;
    for (int i = 0; i < 8; ++i) p.set(skins[i], i == chosen ? 2 : 0);
    p.set("Level", in.byte() % 6);
    p.set("xBigBariers", in.byte() % 4);
    p.set("xChangers", in.byte() % 4);
    p.set("xScalings", in.byte() % 4);
    p.set("Deathes", in.byte() % 5);
}

void check(host::Game& game, int frame, bool skinShopShown) {
    const std::string broken = fuzz::brokenInvariant(game, skinShopShown);
    if (broken.empty()) return;
    std::fprintf(stderr, "invariant broken in scene %s at frame %d: %s\n", game.sceneName().c_str(), frame,
                 broken.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input starts from the fields' first values, as a fresh program does.
    static const game::FieldSnapshot firstValues;
    firstValues.restore();

    Bytes in(data, size);
    static const std::vector<host::SceneDef> all = game::makeGame().scenes;
    const std::string scene = all[in.byte() % all.size()].name;
    host::MemoryPrefs prefs;
    profile(prefs, in);
    host::ScriptedAds ads;
    const std::uint8_t adsByte = in.byte();
    ads.setSupported(adsByte & 1);
    ads.setReady("rewardedVideo", adsByte & 2);
    ads.setReady("video", adsByte & 4);
    ads.setResult(static_cast<host::ShowResult>((adsByte >> 3) % 3));
    host::RecordingWeb web;
    host::Game game({prefs, ads, web}, game::makeGame().scenes);
    game.random().reseed(in.word());
    game.loadScene(scene);

    int frame = 0;
    bool skinShopShown = false;
    auto run = [&](int n) {
        for (int i = 0; i < n && frame < kMaxFrames; ++i) {
            game.frame();
            skinShopShown = skinShopShown || game.sceneName() == "CustomShop";
            check(game, ++frame, skinShopShown);
        }
    };
    run(1);
    while (!in.empty() && frame < kMaxFrames) {
        const std::uint8_t kind = in.byte();
        switch (kind % 4) {
        case 0: game.input().press(position(in)); break;
        case 1: game.input().release(position(in)); break;
        case 2: game.input().move(position(in)); break;
        default: run(kind / 4); continue;
        }
        run(1);
    }
    return 0;
}
