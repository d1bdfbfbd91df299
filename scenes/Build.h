#pragma once
// Small makers of object definitions, so scene data reads as a list of objects.
#include <string>

#include "host/game.h"

namespace game::build {

using host::Look;

inline constexpr host::Color kWhite{1, 1, 1, 1};
inline constexpr host::Color kRed{0.9f, 0.15f, 0.15f, 1};
inline constexpr host::Color kGreen{0.2f, 0.8f, 0.3f, 1};
inline constexpr host::Color kGold{1, 0.8f, 0.1f, 1};
inline constexpr host::Color kBlue{0.2f, 0.5f, 1, 1};
inline constexpr host::Color kPurple{0.65f, 0.3f, 0.9f, 1};
inline constexpr host::Color kPanel{0.1f, 0.12f, 0.2f, 0.92f};
inline constexpr host::Color kButton{0.25f, 0.3f, 0.45f, 1};
inline constexpr host::Color kFloor{0.55f, 0.55f, 0.6f, 1};
// The barriers' see-through blue, on the arena and in the boosters' pictures.
inline constexpr host::Color kBarrier{0.35f, 0.75f, 1, 0.85f};

// A shape in the arena, drawn plain unless given a look.
inline host::ObjectDef shape(std::string name, host::Vec3 pos, host::Vec2 size, host::Color color,
                             host::ShapeKind kind = host::ShapeKind::Rect, Look look = Look::Plain) {
    host::ObjectDef d;
    d.name = std::move(name);
    d.position = pos;
    d.shape = host::ShapeDef{kind, size, color, look};
    return d;
}


// An object that only holds scripts (or other objects).
inline host::ObjectDef holder(std::string name, host::Vec3 pos = {}, host::Space space = host::Space::World) {
    host::ObjectDef d;
    d.name = std::move(name);
    d.position = pos;
    d.space = space;
    return d;
}

// A UI panel, or in another look a UI shape of its own.
inline host::ObjectDef panel(std::string name, host::Vec2 pos, host::Vec2 size, host::Color color = kPanel,
                             Look look = Look::Panel) {
    host::ObjectDef d = shape(std::move(name), {pos.x, pos.y, 0}, size, color, host::ShapeKind::Rect, look);
    d.space = host::Space::Screen;
    return d;
}

// A UI panel that stands in front of the rest: the arena dims behind it.
inline host::ObjectDef dialog(std::string name, host::Vec2 pos, host::Vec2 size) {
    return panel(std::move(name), pos, size, kPanel, Look::Dialog);
}

// A UI text.
inline host::ObjectDef label(std::string name, host::Vec2 pos, std::string text, float size = 0.45f,
                             host::Color color = kWhite, host::Align align = host::Align::Center) {
    host::ObjectDef d;
    d.name = std::move(name);
    d.space = host::Space::Screen;
    d.position = {pos.x, pos.y, 0};
    d.text = host::TextDef{std::move(text), size, color, align};
    return d;
}

// A UI button: a pointer-sensitive panel; its caption is a child label.
inline host::ObjectDef button(std::string name, host::Vec2 pos, host::Vec2 size, host::Color color = kButton) {
    host::ObjectDef d = panel(std::move(name), pos, size, color, Look::Button);
    d.pointerArea = size;
    return d;
}

// A caption placed on a button (or any other parent) at its centre.
inline host::ObjectDef caption(std::string name, host::Ref parent, std::string text, float size = 0.4f) {
    host::ObjectDef d = label(std::move(name), {0, 0}, std::move(text), size);
    d.parent = parent;
    return d;
}

inline host::ObjectDef effect(std::string name, host::Vec3 pos, host::Color color, float speed = 3) {
    host::ObjectDef d = holder(std::move(name), pos);
    d.particles = host::ParticleDef{color, speed, 0.8f, 0.08f};
    return d;
}

inline host::ObjectDef hidden(host::ObjectDef d) {
    d.shown = false;
    return d;
}

}  // namespace game::build
