/*
 * Shows the damage under the boss by comparing Boss::hp with its value on the frame before, so the
 * boss needs no call to this script. A drop from 1000 to 700 shows -300.
 */
#include "boss/BossHitText.h"

#include <algorithm>
#include <limits>
#include <string>

#include "boss/Boss.h"
#include "host/game.h"

namespace game {

void BossHitText::needs(host::Needs& n) const {
    n("boss", boss);
    n("hitText", hitText);
}

void BossHitText::onStart() {
    last_ = Boss::hp;
    left_ = 0;
    setShown(hitText, false);
}

void BossHitText::onFrame() {
    host::Object* text = find(hitText);
    if (!text) return;
    if (Boss::hp < last_) {
        // Wide enough for any two stored values, and shown within 32 bits.
        const std::int64_t taken = std::int64_t{last_} - Boss::hp;
        const auto shown = std::min<std::int64_t>(taken, std::numeric_limits<std::int32_t>::max());
        setText(hitText, "-" + std::to_string(shown));
        // The last fade left the text transparent, so it is made opaque again.
        if (host::TextElement* t = text->text()) t->setColor({1, 1, 1, 1});
        setShown(hitText, true);
        left_ = kFrames;
    }
    // Also follows a rise, so a refill of hp shows nothing.
    last_ = Boss::hp;
    if (left_ <= 0) return;
    --left_;
    if (host::Object* b = find(boss)) {
        const host::Vec3 p = b->position();
        text->setPosition({p.x, p.y - kBelow, text->position().z});
    }
    if (host::TextElement* t = text->text()) {
        host::Color c = t->color();
        // Full opacity until about the last third of the frames, then a linear fade to zero.
        c.a = std::min(1.0f, static_cast<float>(left_) / (kFrames / 3));
        t->setColor(c);
    }
    if (left_ == 0) setShown(hitText, false);
}

}  // namespace game
