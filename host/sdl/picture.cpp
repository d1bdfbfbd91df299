/*
 * Keeps drawing calls in flat lists, to be sent to SDL later or compared with another recording.
 * Each recording method appends one Call; geometry also adds its points to two shared arrays,
 * which the Call refers to by offset, so the arrays can grow without leaving a stale pointer.
 * begin comes before a frame's calls, since it empties the lists and sets the size and generation
 * that equality also tests. replay only reads, so one picture can be sent repeatedly.
 */
#include "host/sdl/picture.h"

#include <cstring>

namespace host::sdl {

namespace {

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // An empty vector may return a null data(), which memcmp must not be given even for zero
    // bytes. The test is on bits, so 0.0f and -0.0f count as different.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

void Picture::clear() {
    calls_.clear();
    vertices_.clear();
    indices_.clear();
}

void Picture::begin(int outputW, int outputH, std::uint64_t textureGeneration) {
    clear();
    outputW_ = outputW;
    outputH_ = outputH;
    generation_ = textureGeneration;
}

void Picture::modsOf(SDL_Texture* texture, Call& call) {
    SDL_GetTextureColorMod(texture, &call.color.r, &call.color.g, &call.color.b);
    SDL_GetTextureAlphaMod(texture, &call.color.a);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &mode);
    call.blend = static_cast<std::uint32_t>(mode);
}

void Picture::clip(const SDL_Rect* r) {
    Call& c = calls_.emplace_back();
    c.kind = Clip;
    c.clipped = r != nullptr;
    // Without a rectangle the clip stays all zeros, so two calls that remove the clip have equal
    // bytes.
    if (r) c.clip = *r;
}

void Picture::clearTo(SDL_Color color) {
    Call& c = calls_.emplace_back();
    c.kind = Clear;
    c.color = color;
}

void Picture::rect(SDL_Color color, SDL_FRect r, bool blended) {
    Call& c = calls_.emplace_back();
    c.kind = Rect;
    c.color = color;
    c.rect = r;
    c.drawBlend = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

void Picture::geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m, bool blended) {
    Call& c = calls_.emplace_back();
    c.kind = Geometry;
    c.texture = texture;
    if (texture) modsOf(texture, c);
    c.drawBlend = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    // Offsets are taken before the insert: after a first call with 4 vertices, the next has
    // firstVertex 4. The indices stay relative to their own call's first vertex, and replay moves
    // the vertex pointer to match.
    c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    c.vertices = static_cast<std::uint32_t>(n > 0 ? n : 0);
    if (n > 0) vertices_.insert(vertices_.end(), v, v + n);
    c.firstIndex = static_cast<std::uint32_t>(indices_.size());
    c.indexed = idx != nullptr;
    c.indices = static_cast<std::uint32_t>(idx && m > 0 ? m : 0);
    if (idx && m > 0) indices_.insert(indices_.end(), idx, idx + m);
}

void Picture::copy(SDL_Texture* texture, SDL_FRect dst) {
    Call& c = calls_.emplace_back();
    c.kind = Copy;
    c.texture = texture;
    c.rect = dst;
    if (texture) modsOf(texture, c);
}

void Picture::replay(SDL_Renderer* r, bool blendAfter) const {
    for (const Call& c : calls_) {
        switch (c.kind) {
        case Clip: SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr); break;
        case Clear:
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(r);
            break;
        case Rect:
            SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.drawBlend));
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.rect);
            break;
        case Geometry:
            SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.drawBlend));
            // One texture may be recorded with several tints, so its mods are set again before
            // each draw.
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
                SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
            }
            SDL_RenderGeometry(r, c.texture, vertices_.data() + c.firstVertex, static_cast<int>(c.vertices),
                               c.indexed ? indices_.data() + c.firstIndex : nullptr, static_cast<int>(c.indices));
            break;
        case Copy:
            // This leaves only the switch; the loop goes on with the next call.
            if (!c.texture) break;
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
            SDL_RenderCopyF(r, c.texture, nullptr, &c.rect);
            break;
        }
    }
    // Primitives::blend skips the SDL call when its flag is unchanged, so a mode left over from
    // the last call here would stay in force.
    SDL_SetRenderDrawBlendMode(r, blendAfter ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

bool Picture::operator==(const Picture& o) const {
    return outputW_ == o.outputW_ && outputH_ == o.outputH_ && generation_ == o.generation_ &&
           sameBytes(calls_, o.calls_) && sameBytes(indices_, o.indices_) && sameBytes(vertices_, o.vertices_);
}

}  // namespace host::sdl
