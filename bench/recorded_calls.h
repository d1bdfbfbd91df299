#pragma once
// A bare SDL2 loop's frame from the painter's own calls, recorded once and
// merged into as few calls as they allow: what any SDL loop drawing the same
// picture (its ground included) must at least do, with nothing computed.
#include <SDL.h>

#include <vector>

#include "host/sdl/painter.h"

namespace bench {

// Untextured triangles in a row with the same blending become one call.
inline std::vector<host::sdl::DrawCall> merged(std::vector<host::sdl::DrawCall> calls) {
    std::vector<host::sdl::DrawCall> out;
    for (host::sdl::DrawCall& c : calls) {
        if (!out.empty() && c.kind == host::sdl::DrawCall::Geometry && !c.texture &&
            out.back().kind == host::sdl::DrawCall::Geometry && !out.back().texture &&
            out.back().blended == c.blended) {
            auto& into = out.back();
            const int base = static_cast<int>(into.vertices.size());
            into.vertices.insert(into.vertices.end(), c.vertices.begin(), c.vertices.end());
            for (int i : c.indices) into.indices.push_back(base + i);
            continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

inline void replay(SDL_Renderer* r, const std::vector<host::sdl::DrawCall>& calls) {
    for (const host::sdl::DrawCall& c : calls) {
        switch (c.kind) {
        case host::sdl::DrawCall::Clip: SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr); break;
        case host::sdl::DrawCall::Clear:
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(r);
            break;
        case host::sdl::DrawCall::Rect:
            SDL_SetRenderDrawBlendMode(r, c.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.rect);
            break;
        case host::sdl::DrawCall::Geometry:
            SDL_SetRenderDrawBlendMode(r, c.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.data(), static_cast<int>(c.indices.size()));
            break;
        case host::sdl::DrawCall::Copy:
            SDL_SetTextureBlendMode(c.texture, c.textureBlend);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyF(r, c.texture, nullptr, &c.rect);
            break;
        }
    }
}

}  // namespace bench
