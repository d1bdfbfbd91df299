#pragma once
// Shape renderers (each with a private material whose "_Color" scripts read
// and set) and the orthographic camera.
#include <string>

#include "host/math.h"

namespace host {

enum class ShapeKind { Rect, Circle, Triangle, Frame };

// How the painter draws a shape: Plain is the shape itself, flat in its
// colour; every other look is drawn in the game's style over the shape's box
// and colour. The scene says which, so nothing is guessed from names.
enum class Look {
    Plain,
    Cube,         // the player's cube: glow, shadow, a lit top band
    Boss,
    Bomb,         // a bomb with a fuse and no mark
    MedicBomb,    // marked with a cross
    MoneyBomb,    // marked with "$"
    BarrierBomb,  // marked with a shield
    TimeBomb,     // marked with a clock
    Heart,        // a heart of the row, or one for sale
    HeartSlot,    // the frame a heart sits in
    HeartPanel,   // the plate under the hearts
    Tile,         // goods and skins a finger picks in the arena
    Floor,
    Shield,       // the small barrier around the cube
    Button,       // a raised UI button; a held one sinks
    Panel,        // a UI panel with a rim
    Dialog,       // a panel that dims the arena and hides the UI it covers
};

struct ShapeDef {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 size{1, 1};  // local units, multiplied by the object's world scale
    Color color;
    Look look = Look::Plain;
};

// A surface's material: its "_Color" and the colour it glows in.
struct Material {
    Color color;
    Color glow;
    friend bool operator==(Material, Material) = default;
};

// A drawn surface. Its material is private to this renderer; a shape glows in
// its own colour until a material with another glow is copied onto it.
class Renderer {
public:
    explicit Renderer(ShapeDef def) : def_(def), material_{def.color, def.color} {}
    ShapeKind kind() const { return def_.kind; }
    Look look() const { return def_.look; }
    Vec2 size() const { return def_.size; }
    // The material's "_Color".
    Color color() const { return material_.color; }
    void setColor(Color c) { material_.color = c; }
    Color glow() const { return material_.glow; }
    const Material& material() const { return material_; }
    // Copies every property of a material into this renderer's own material.
    void copyMaterial(const Material& m) { material_ = m; }
    void copyMaterial(const Renderer& other) { material_ = other.material_; }

private:
    ShapeDef def_;
    Material material_;
};

struct CameraDef {
    float halfHeight = 5;  // orthographic: the view is 2 × halfHeight world units high
};

class Camera {
public:
    explicit Camera(CameraDef def) : def_(def) {}
    float halfHeight() const { return def_.halfHeight; }
    // The view is 16:9; other screens are letterboxed.
    static constexpr float kAspect = 16.0f / 9.0f;
    float halfWidth() const { return def_.halfHeight * kAspect; }

private:
    CameraDef def_;
};

}  // namespace host
