#pragma once
// Shape renderers (each with a private material whose "_Color" scripts read
// and set) and the orthographic camera.
#include <string>

#include "host/math.h"

namespace host {

enum class ShapeKind { Rect, Circle, Triangle, Frame };

struct ShapeDef {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 size{1, 1};  // local units, multiplied by the object's world scale
    Color color;
};

// A drawn surface. Its material is private to this renderer.
class Renderer {
public:
    explicit Renderer(ShapeDef def) : def_(def), color_(def.color) {}
    ShapeKind kind() const { return def_.kind; }
    Vec2 size() const { return def_.size; }
    // The material's "_Color".
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Copies another material's properties into this renderer's own material.
    void copyMaterial(const Renderer& other) { color_ = other.color_; }

private:
    ShapeDef def_;
    Color color_;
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
