// Which drawn boxes may meet: only a text on the button it labels.
#include <gtest/gtest.h>

#include <vector>

#include "host/drawn.h"

namespace {

using host::DrawnBox;
using Kind = DrawnBox::Kind;

// Checks which pairs of drawn boxes may overlap, and which offending pair is reported when several
// do. The tests build their boxes by hand, and a lineage lists the box's own id first, then its
// ancestors outward, so {8, 7} is object 8 under object 7. The name comes from that first id,
// which is how a clash message can say "o5".
DrawnBox box(Kind kind, std::vector<std::uint64_t> lineage, float x, float y, float w, float h) {
    DrawnBox b;
    b.kind = kind;
    b.name = "o" + std::to_string(lineage.empty() ? 0 : lineage.front());
    b.lineage = std::move(lineage);
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    return b;
}

TEST(DrawnBoxes, OnlyATextOnTheButtonItLabelsMayMeetIt) {
    const DrawnBox button = box(Kind::Button, {7}, 100, 100, 200, 60);
    struct Case {
        const char* what;
        DrawnBox other;
        bool may;
    };
    // The button spans x 100 to 300 and y 100 to 160. A caption from x 250 to 350 sticks out and
    // is refused although the button is its ancestor. At the right edge, a text starting at 299.6
    // overlaps by 0.4 and passes, while one at 299 overlaps by a full pixel and fails.
    const Case cases[] = {
        {"its caption, inside it", box(Kind::Text, {8, 7}, 150, 115, 100, 30), true},
        {"its caption, deeper down", box(Kind::Text, {9, 8, 7, 1}, 150, 115, 100, 30), true},
        {"its caption, running out of it", box(Kind::Text, {8, 7}, 250, 115, 100, 30), false},
        {"another object's text on it", box(Kind::Text, {8, 1}, 150, 115, 100, 30), false},
        {"a text of the scene's root over it", box(Kind::Text, {8}, 0, 0, 720, 720), false},
        {"another button over it", box(Kind::Button, {9}, 290, 110, 50, 30), false},
        {"a button inside it", box(Kind::Button, {9, 7}, 150, 115, 50, 30), false},
        {"a bar through it", box(Kind::Bar, {9}, 0, 120, 720, 10), false},
        {"a text touching its edge", box(Kind::Text, {8}, 300, 100, 50, 60), true},
        {"a text half a pixel in", box(Kind::Text, {8}, 299.6f, 100, 50, 60), true},
        {"a text a pixel in", box(Kind::Text, {8}, 299, 100, 50, 60), false},
        {"a text far away", box(Kind::Text, {8}, 500, 500, 50, 60), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::mayMeet(button, c.other), c.may) << c.what;
        // The rule has to be symmetric, since either box of a pair may be drawn first.
        EXPECT_EQ(host::mayMeet(c.other, button), c.may) << c.what << ", either way round";
    }
}

TEST(DrawnBoxes, TwoTextsNeverMeet) {
    const DrawnBox a = box(Kind::Text, {3, 7}, 0, 0, 100, 30);
    // Sharing the parent 7 does not help: the texts overlap from x 90 to 100.
    EXPECT_FALSE(host::mayMeet(a, box(Kind::Text, {4, 7}, 90, 10, 100, 30)));
    EXPECT_FALSE(host::mayMeet(a, box(Kind::Text, {3, 7}, 10, 10, 10, 10))) << "not even a text with itself inside";
}

TEST(DrawnBoxes, TheFirstClashIsNamedInDrawingOrder) {
    std::vector<DrawnBox> boxes = {
        box(Kind::Button, {1}, 0, 0, 100, 40),
        box(Kind::Text, {2, 1}, 10, 5, 80, 30),  // its caption
        box(Kind::Text, {3}, 200, 0, 100, 40),
    };
    EXPECT_FALSE(host::firstClash(boxes));
    // Overlaps box 2 by 50 x 10, making the pair (2, 3).
    boxes.push_back(box(Kind::Text, {4}, 250, 30, 100, 40));
    // Overlaps box 0 by 50 x 20. The expected answer is (0, 4), not (2, 3): the pair whose earlier
    // box was drawn first wins, even though the other pair is complete sooner.
    boxes.push_back(box(Kind::Button, {5}, 50, 20, 100, 40));
    const auto clash = host::firstClash(boxes);
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->first, 0u);
    EXPECT_EQ(clash->second, 4u);
    EXPECT_EQ(host::describe(boxes[4]), "o5 (button at 50, 20, 100 x 40)");
}

}  // namespace
