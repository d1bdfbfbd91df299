#pragma once
// UI text elements and fill images.
#include <string>

#include "host/math.h"

namespace host {

enum class Align { Left, Center, Right };

struct TextDef {
    std::string text;
    float size = 0.5f;  // letter height in view units
    Color color;
    Align align = Align::Center;
    // The widest the text is drawn, in view units, before it breaks into
    // lines; 0 for the widest any text is drawn (nine tenths of the view).
    float wrap = 0;
    // Grows for a moment when its text changes (the score).
    bool pops = false;
};

class TextElement {
public:
    explicit TextElement(TextDef def) : def_(std::move(def)) {}
    const std::string& text() const { return def_.text; }
    void setText(std::string s) { def_.text = std::move(s); }
    Color color() const { return def_.color; }
    void setColor(Color c) { def_.color = c; }
    float size() const { return def_.size; }
    Align align() const { return def_.align; }
    float wrap() const { return def_.wrap; }
    bool pops() const { return def_.pops; }

private:
    TextDef def_;
};

struct FillDef {
    Vec2 size{1, 1};
    Color color;
    float fill = 1;
};

// An image drawn filled from the left to `fill` (0 to 1) of its width.
class FillImage {
public:
    explicit FillImage(FillDef def) : def_(def) {}
    float fill() const { return def_.fill; }
    void setFill(float f) { def_.fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    Vec2 size() const { return def_.size; }
    Color color() const { return def_.color; }

private:
    FillDef def_;
};

}  // namespace host
