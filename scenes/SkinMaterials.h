#pragma once
// The eight skin materials and the cubes that wear the chosen one.
#include <array>

#include "host/game.h"
#include "menus/SetMaterial.h"

namespace game::build {

// Each skin's "_Color", in skin order (yellow, green, orange, blue, pink,
// dark blue, purple, dark green).
inline constexpr std::array<host::Color, 8> kSkinColors{{
    {1, 0.8f, 0.1f, 1},
    {0.2f, 0.8f, 0.3f, 1},
    {1, 0.5f, 0.1f, 1},
    {0.2f, 0.5f, 1, 1},
    {1, 0.45f, 0.75f, 1},
    {0.1f, 0.15f, 0.55f, 1},
    {0.6f, 0.3f, 0.9f, 1},
    {0.1f, 0.4f, 0.15f, 1},
}};

// A skin glows in its colour taken halfway to white.
inline host::Material skinMaterial(host::Color c) {
    auto half = [](float v) { return v + (1 - v) * 0.5f; };
    return {c, {half(c.r), half(c.g), half(c.b), half(c.a)}};
}

// The cube gets the chosen skin at its creation.
inline SetMaterial& wearChosenSkin(host::Object& cube) {
    SetMaterial& s = cube.add<SetMaterial>();
    std::optional<host::Material>* fields[] = {&s.yellowGlow, &s.greenGlow,    &s.orrangeGlow, &s.blueGlow,
                                               &s.pinkGlow,   &s.darkBlueGlow, &s.purpleGlow,  &s.darkGreenGlow};
    for (std::size_t k = 0; k < kSkinColors.size(); ++k) *fields[k] = skinMaterial(kSkinColors[k]);
    return s;
}

}  // namespace game::build
