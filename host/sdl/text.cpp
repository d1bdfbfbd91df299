#include "host/sdl/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {

int wrappedAlign(Align a) {
    switch (a) {
    case Align::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case Align::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// The smallest rectangle holding every pixel of a rendered text that is not
// wholly clear; the whole surface where that cannot be told (or nothing is inked).
SDL_Rect inked(const SDL_Surface& s) {
    const SDL_Rect whole{0, 0, s.w, s.h};
    const Uint32 mask = s.format->Amask;
    if (s.format->BytesPerPixel != 4 || mask == 0) return whole;
    int left = s.w, right = -1, top = s.h, bottom = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        int x = 0;
        while (x < s.w && (row[x] & mask) == 0) ++x;
        if (x == s.w) continue;
        int last = s.w - 1;
        while ((row[last] & mask) == 0) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) return whole;
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

Texts::Texts(SDL_Renderer* renderer, Primitives& prim, const std::string& fontFile) : renderer_(renderer), prim_(prim) {
    if (fontFile.empty()) {
        error_ = "the font DejaVuSans.ttf was not found (it comes with fonts-dejavu-core)";
        return;
    }
    fontSize_ = 24;
    font_.reset(TTF_OpenFont(fontFile.c_str(), fontSize_));
    if (!font_) error_ = "the font " + fontFile + " cannot be read: " + TTF_GetError();
}

const Texts::Cached* Texts::get(const std::string& s, int pointSize, Align align, int maxWidth) {
    // Looked up without a copy of the string: every text is looked up several times a frame.
    auto it = texts_.find(std::forward_as_tuple(s, pointSize, align, maxWidth));
    if (it == texts_.end()) {
        Cached entry;
        if (fontSize_ != pointSize && TTF_SetFontSize(font_.get(), pointSize) == 0) fontSize_ = pointSize;
        if (fontSize_ == pointSize) {
            TTF_SetFontWrappedAlign(font_.get(), wrappedAlign(align));
            // White glyphs, tinted when drawn; a wrap length of 0 breaks lines at '\n' only.
            constexpr SDL_Color kWhite{255, 255, 255, 255};
            SurfaceHandle surface(TTF_RenderUTF8_Blended_Wrapped(font_.get(), s.c_str(), kWhite, 0));
            // Too wide to be seen whole: broken at words rather than cut off at the edges.
            // Only then, as a wrapped text is as wide as its wrap length.
            if (surface && maxWidth > 0 && surface->w > maxWidth)
                surface.reset(TTF_RenderUTF8_Blended_Wrapped(font_.get(), s.c_str(), kWhite, maxWidth));
            if (surface) {
                entry.w = surface->w;
                entry.h = surface->h;
                entry.ink = inked(*surface);
                // A view of the inked part only: a software renderer blends
                // every pixel it is given, clear or not, several times a frame.
                SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(
                    static_cast<Uint8*>(surface->pixels) + entry.ink.y * surface->pitch + entry.ink.x * 4, entry.ink.w,
                    entry.ink.h, 32, surface->pitch, surface->format->format));
                entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, view ? view.get() : surface.get()));
                if (!view) entry.ink = {0, 0, entry.w, entry.h};
                if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            }
        }
        ++rasterised_;
        // A text that cannot be drawn is remembered too, so it is not tried again every frame.
        it = texts_.emplace(Key{s, pointSize, align, maxWidth}, std::move(entry)).first;
    }
    it->second.used = true;
    return it->second.texture ? &it->second : nullptr;
}

SDL_FRect Texts::draw(const std::string& s, Vec2 anchor, float letterPixels, Color color, Align align,
                        int maxWidth) {
    if (!font_ || s.empty()) return {};
    const int points = static_cast<int>(std::lround(letterPixels));
    if (points < 1 || points > 1000) return {};
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return {};
    const Cached* t = get(s, points, align, maxWidth);
    if (!t) return {};
    const float w = static_cast<float>(t->w), h = static_cast<float>(t->h);
    float x = anchor.x - w / 2;
    if (align == Align::Left) x = anchor.x;
    if (align == Align::Right) x = anchor.x - w;
    const SDL_FRect dst{std::round(x), std::round(anchor.y - h / 2), w, h};
    SDL_SetTextureColorMod(t->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture.get(), c.a);
    prim_.copy(t->texture.get(), {dst.x + static_cast<float>(t->ink.x), dst.y + static_cast<float>(t->ink.y),
                                  static_cast<float>(t->ink.w), static_cast<float>(t->ink.h)});
    return dst;
}

void Texts::endFrame() {
    std::erase_if(texts_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, t] : texts_) t.used = false;
}

}  // namespace host::sdl
