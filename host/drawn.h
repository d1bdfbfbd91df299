#pragma once
// What a drawn frame shows the player to read and to tap: the rectangle of
// every drawn text, button and bar, in output pixels, so that a test can tell
// whether two of them run into each other.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct DrawnBox {
    enum class Kind { Text, Button, Bar };
    Kind kind = Kind::Text;
    // The drawn object's name, for messages.
    std::string name;
    // The object's id, then its parent's, and so on up: who labels whom.
    std::vector<std::uint64_t> lineage;
    float x = 0, y = 0, w = 0, h = 0;
};

const char* kindName(DrawnBox::Kind k);

// Whether two boxes may meet: only a text on a button that it labels (the
// button is the text's object or one of its parents) and that holds it whole.
bool mayMeet(const DrawnBox& a, const DrawnBox& b);

// The first two boxes (in drawing order) that meet where they may not. Boxes
// meet when they share more than half a pixel each way, so two that only touch
// along an edge (or differ by rounding) do not.
std::optional<std::pair<std::size_t, std::size_t>> firstClash(const std::vector<DrawnBox>& boxes);

// "NAME (KIND at X, Y, W × H)", for a message.
std::string describe(const DrawnBox& b);

}  // namespace host
