#pragma once
// boss/: the boss fight: the boss, its attacks, the cube's controls there and the end tables.
// The boss: picks its attack stage at random every 10 s, drives itself in
// stages 1 and 3, places the laser triangles, streams bullets, runs the
// damage cursor of stage 4, fills the hit-point bar and declares the win.
#include <cstdint>
#include <vector>

#include "host/script.h"

namespace game {

// The stage-4 damage bar, as the boss deals it and as the scene draws it: the
// zones from the middle out, each to its border (|x| from the cursor at the
// bar's middle), and what a tap beyond the last takes. A border itself takes
// nothing.
struct DamageZone {
    const char* name;  // the zone's object in the scene
    float border;
    std::int32_t damage;
    host::Color color;
};
inline constexpr DamageZone kDamageZones[] = {
    {"damageZone300", 0.25f, 300, {0.2f, 0.85f, 0.3f, 1}},
    {"damageZone250", 1.45f, 250, {1, 0.9f, 0.2f, 1}},
    {"damageZone200", 2.9f, 200, {1, 0.55f, 0.1f, 1}},
};
inline constexpr std::int32_t kDamageBeyondZones = 150;
// The height the bar and its cursor stand at.
inline constexpr float kCursorY = 2.9f;
// The boss's colour (red in stage 3).
inline constexpr host::Color kBossOrange{1, 0.498f, 0, 1};

class Boss : public host::Script {
public:
    static inline std::int32_t o = 0;
    std::int32_t b = 0;
    float hard1 = 0;
    std::vector<host::Ref> triangles;
    float x1 = 0, x2 = 0;
    host::TemplateId bullet;
    float hardLevel = 1;
    static inline std::int32_t hp = 1000;
    static inline host::Color my = kBossOrange;
    bool allowToChange = true;
    static inline bool isGameBoss = false;
    host::Ref hpBaR;
    host::Ref hpBar;  // hpBaR, once it is known to carry a fill image
    std::int32_t c = 0;
    std::int32_t v = 1;
    host::Vec2 vector;
    host::Ref player;
    float speed = 8;
    host::Ref kursor;
    host::Ref damageBAr;
    std::int32_t side = 1;
    float speede = 0.1f;
    std::int32_t h = 0;
    static inline bool isStopKursor = false;

    void needs(host::Needs& n) const override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysics() override;
    void onCollisionBegin(host::Object& other) override;

    void FirstStage1();
    void SecondStage();
    void ThirdStage();
    void ForthStage();
    void StopFirst();
    void StopSecond();
    void StopYhird();
    void StopFirth();

    host::Sequence ChangeStage();
    host::Sequence SpawnBullets();

    // Hit points a stage-4 tap takes with the cursor at x; the zone borders
    // themselves take nothing.
    static std::int32_t damageAt(float x);

private:
    // StopSecond ends every bullet stream running when it fires: each stream
    // remembers the count it started under and ends once it has changed.
    std::int32_t bulletStops_ = 0;
};

}  // namespace game
