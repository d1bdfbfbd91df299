/*
 * Looks through a frame's boxes for two that run into each other. firstClash takes the pairs in
 * drawing order and asks mayMeet about each, which passes a pair that does not overlap or in which
 * one box labels the other. Overlap and containment use the same slack, so a label that sticks out
 * of its button by a rounding error still counts as held.
 */
#include "host/drawn.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr float kSlack = 0.5f;

bool overlap(const DrawnBox& a, const DrawnBox& b) {
    // Boxes that lie apart give a negative size: x 0 to 10 against 12 to 20 gives 10 - 12 = -2, so
    // they need no case of their own.
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool holds(const DrawnBox& outer, const DrawnBox& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool labels(const DrawnBox& text, const DrawnBox& button) {
    // The empty check guards the front() below; a button without a lineage has no labels.
    if (text.kind != DrawnBox::Kind::Text || button.kind != DrawnBox::Kind::Button || button.lineage.empty())
        return false;
    const bool belongs =
        std::find(text.lineage.begin(), text.lineage.end(), button.lineage.front()) != text.lineage.end();
    return belongs && holds(button, text);
}

}  // namespace

const char* kindName(DrawnBox::Kind k) {
    switch (k) {
    case DrawnBox::Kind::Text: return "text";
    case DrawnBox::Kind::Button: return "button";
    case DrawnBox::Kind::Bar: return "bar";
    }
    return "box";
}

// labels takes the text first, and either box of the pair may be the text, so both orders are
// tried.
bool mayMeet(const DrawnBox& a, const DrawnBox& b) { return !overlap(a, b) || labels(a, b) || labels(b, a); }

std::optional<std::pair<std::size_t, std::size_t>> firstClash(const std::vector<DrawnBox>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (!mayMeet(boxes[i], boxes[j])) return std::pair{i, j};
    return std::nullopt;
}

std::string describe(const DrawnBox& b) {
    auto n = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    return (b.name.empty() ? std::string("(unnamed)") : b.name) + " (" + kindName(b.kind) + " at " + n(b.x) + ", " +
           n(b.y) + ", " + n(b.w) + " x " + n(b.h) + ")";
}

}  // namespace host
