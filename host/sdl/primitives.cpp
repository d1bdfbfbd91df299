/*
 * Turns shapes into SDL drawing calls. Untextured triangles collect in shapeVertices_ and
 * shapeIndices_ until something arrives that cannot join them, and flushShapes then passes them on
 * as one call. Clips, clears, rects, copies and textured geometry flush first to keep the drawing
 * order, and a change of blend mode flushes because a batch has a single mode. A drawing call is
 * added to the recording if there is one, then goes either to the planned picture or to the
 * renderer. The last shapes stay gathered until a later call pushes them out, so a frame has to
 * end with a flush.
 */
#include "host/sdl/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::sdl {

namespace {

// The layout of the painter's own textures. On a GPU, SDL_ttf's, so that one
// program draws every texture (each program is a wait on a browser's GPU
// process the first time it is used). In software, the layout of the
// offscreen pictures, since a blit between two layouts costs three times one
// within a layout.
Uint32 textureFormat(SDL_Renderer* r) {
    // If the query fails, the renderer is treated as a GPU one.
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return software ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_ARGB8888;
}

// A square texture of `side` pixels, white, with the alpha `alpha(dx, dy)`
// at each pixel (dx and dy from -1 to 1 across it).
template <class F>
TextureHandle alphaTexture(SDL_Renderer* r, Uint32 format, int side, F alpha) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, format));
    if (!s) return nullptr;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Samples are taken at pixel centres, which keeps the picture symmetric: with side 16,
            // x = 0 gives -0.9375 and x = 15 gives 0.9375.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2 - 1;
            // The clamp comes before the cast, as a float outside the range of Uint8 has no
            // defined conversion. Adding 0.5 rounds to the nearest value, and full alpha, 255.5,
            // still truncates to 255.
            const auto a = static_cast<Uint8>(std::clamp(alpha(dx, dy), 0.0f, 1.0f) * 255 + 0.5f);
            // pitch counts bytes and may be more than side * 4, so the row is found through a byte
            // pointer.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, a);
        }
    TextureHandle t(SDL_CreateTextureFromSurface(r, s.get()));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

// The renderer's mode is set to match blending_, which starts false; blend() does nothing when
// asked for the mode it believes is set, so the two must agree from the start.
Primitives::Primitives(SDL_Renderer* renderer) : renderer_(renderer), textureFormat_(textureFormat(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    makeTextures();
}

// The gathered shapes were drawn under the old clip, so they go out before it changes. Recording
// and planning are independent: a call can be recorded and also planned, but a planned one does
// not reach the renderer.
void Primitives::clipTo(const SDL_Rect* r) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Clip;
        call.clipped = r != nullptr;
        if (r) call.clip = *r;
    }
    if (planning_) {
        planning_->clip(r);
        return;
    }
    SDL_RenderSetClipRect(renderer_, r);
}

void Primitives::clearTo(SDL_Color c) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Clear;
        call.color = c;
    }
    if (planning_) {
        planning_->clearTo(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// Uses the blend mode in force, so callers choose it with blend() first. Without the flush, shapes
// drawn earlier would land on top of this rectangle.
void Primitives::rect(SDL_Color c, SDL_FRect r) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Rect;
        call.color = c;
        call.rect = r;
        call.blended = blending_;
    }
    if (planning_) {
        planning_->rect(c, r, blending_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void Primitives::geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m) {
    if (!texture) {
        // Drawn in order with the ones gathered before: the same pixels, one call.
        const Room room = gather(n, idx ? m : n);
        // The indices are shifted to the shape's place in the shared list: with base 4, 0, 1, 2
        // become 4, 5, 6. A shape without indices gets consecutive ones, so both sorts fit in one
        // indexed call.
        std::copy(v, v + n, room.vertices);
        if (idx)
            for (int k = 0; k < m; ++k) room.indices[k] = room.base + idx[k];
        else
            for (int k = 0; k < n; ++k) room.indices[k] = room.base + k;
        return;
    }
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Geometry;
        call.texture = texture;
        call.blended = blending_;
        // The points are copied because the caller may reuse its buffer. Missing indices are
        // written out as 0 to n - 1, so a recorded geometry call is always indexed.
        call.vertices.assign(v, v + n);
        if (idx) call.indices.assign(idx, idx + m);
        else
            for (int i = 0; i < n; ++i) call.indices.push_back(i);
    }
    if (planning_) {
        planning_->geometry(texture, v, n, idx, m, blending_);
        return;
    }
    SDL_RenderGeometry(renderer_, texture, v, n, idx, m);
}

Primitives::Room Primitives::gather(int n, int m) {
    // SDL's software renderer looks at the triangles two by two for
    // rectangles it can fill as such; a shape starts on an even triangle, as
    // it would alone, so that it pairs the same way.
    if ((shapeIndices_.size() / 3) % 2 == 1) flushShapes();
    // Read after the flush above, which may have emptied both vectors. One triangle gathered
    // before (3 indices) is odd and forces that flush; a quad (6 indices) is even and does not.
    const std::size_t base = shapeVertices_.size(), first = shapeIndices_.size();
    shapeVertices_.resize(base + static_cast<std::size_t>(n));
    shapeIndices_.resize(first + static_cast<std::size_t>(m));
    // The pointers hold only until the next gather or flush, since resizing may move the vectors.
    // The caller must fill every entry it asked for.
    return {shapeVertices_.data() + base, shapeIndices_.data() + first, static_cast<int>(base)};
}

// Uses the current blending_, so it has to run before that flag changes.
void Primitives::flushShapes() {
    if (shapeIndices_.empty()) return;
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Geometry;
        call.blended = blending_;
        call.vertices = shapeVertices_;
        call.indices = shapeIndices_;
    }
    if (planning_)
        planning_->geometry(nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()),
                            shapeIndices_.data(), static_cast<int>(shapeIndices_.size()), blending_);
    else
        SDL_RenderGeometry(renderer_, nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()),
                           shapeIndices_.data(), static_cast<int>(shapeIndices_.size()));
    // Clearing keeps the capacity, so later shapes seldom need a new allocation.
    shapeVertices_.clear();
    shapeIndices_.clear();
}

// The texture's colour, alpha and blend mods must be set before this call: both the recording and
// the plan read them back from the texture here.
void Primitives::copy(SDL_Texture* texture, SDL_FRect dst) {
    flushShapes();
    if (recording_) {
        DrawCall& call = recording_->emplace_back();
        call.kind = DrawCall::Copy;
        call.texture = texture;
        call.rect = dst;
        SDL_GetTextureColorMod(texture, &call.color.r, &call.color.g, &call.color.b);
        SDL_GetTextureAlphaMod(texture, &call.color.a);
        SDL_GetTextureBlendMode(texture, &call.textureBlend);
    }
    if (planning_) {
        planning_->copy(texture, dst);
        return;
    }
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Primitives::blend(bool on) {
    // The software renderer blends every pixel in blend mode, even opaque ones;
    // opaque shapes are copied, which costs a fraction of it.
    if (on == blending_) return;
    flushShapes();  // they were gathered under the old mode
    blending_ = on;
    // Unlike the drawing calls, this goes to the renderer even while planning. The plan gets the
    // mode with each rect or geometry call instead.
    SDL_SetRenderDrawBlendMode(renderer_, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Primitives::makeTextures() {
    // A soft disc: the glow around the cube and, small, each particle.
    glow_ = alphaTexture(renderer_, textureFormat_, 64, [](float dx, float dy) {
        // In the corners the distance reaches about 1.39, where (1 - d) squared would rise again
        // to about 0.15; capping d at 1 keeps them clear.
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        return (1 - d) * (1 - d);
    });
    dot_ = alphaTexture(renderer_, textureFormat_, 16, [](float dx, float dy) {
        const float d = std::sqrt(dx * dx + dy * dy);
        // The dot is solid out to d = 0.6, where (1 - 0.6) * 2.5 = 1, and fades to nothing at d =
        // 1.
        return std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
    });
    // Dropped here and made again by the next drawGround.
    ground_.reset();
    groundW_ = groundH_ = 0;
    // A new texture may get the address of an old one, so the address alone cannot tell pictures
    // apart; the raised generation makes earlier pictures compare unequal.
    ++textureGeneration_;
}

void Primitives::drawGround(const Viewport& v, SDL_Color (*colourAt)(float), SDL_Color flat) {
    const int w = static_cast<int>(v.w), h = static_cast<int>(v.h);
    // Made once per view height, then copied: a gradient costs what a clear
    // costs. It changes only down the view, so one column of it, stretched
    // across, draws the same pixels as the whole (a phone's view has millions).
    if (!ground_ || groundW_ != w || groundH_ != h) {
        ground_.reset();
        // Raised because the old ground is gone, and a picture planned with it must no longer
        // match.
        ++textureGeneration_;
        SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, 1, h, 32, textureFormat_));
        if (s) {
            // The position runs from 0 to exactly 1: with h = 5, y = 4 gives 4 / 4. The lower
            // bound of 1 on the divisor avoids dividing by zero when the view is one pixel high.
            for (int y = 0; y < h; ++y) {
                // The floor's shadow: the ground darkens a little more toward the bottom.
                const SDL_Color c = colourAt(static_cast<float>(y) / static_cast<float>(std::max(1, h - 1)));
                *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
            }
            ground_.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
            if (ground_) {
                SDL_SetTextureBlendMode(ground_.get(), SDL_BLENDMODE_NONE);
                SDL_SetTextureScaleMode(ground_.get(), SDL_ScaleModeNearest);
            }
        }
        // A null ground_ is enough to enter this block, so after a failure the next call tries
        // again even at the same size.
        groundW_ = w;
        groundH_ = h;
    }
    const SDL_Rect dst{static_cast<int>(v.x), static_cast<int>(v.y), w, h};
    if (ground_) {
        // No blend() is needed, since a copy follows the texture's own blend mode.
        copy(ground_.get(), {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                             static_cast<float>(dst.h)});
    } else {
        blend(false);
        rect(flat, {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                             static_cast<float>(dst.h)});
    }
}

void Primitives::fillRect(float x, float y, float w, float h, Color color) {
    const SDL_Color c = toSdl(color);
    // Returning before blend() means an invisible rectangle does not break up the gathered batch.
    if (c.a == 0 || w <= 0 || h <= 0) return;
    blend(c.a < 255);
    rect(c, {x, y, w, h});
}

// Draws a fan of triangles from the centre, so each stretch of outline must be visible from there,
// as it is for convex shapes around their centre. The outline is relative to the centre.
void Primitives::fillPolygon(Vec2 centre, const std::vector<Vec2>& outline, Color color, float degrees) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || outline.size() < 3) return;
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a), sinA = std::sin(a);
    const int n = static_cast<int>(outline.size());
    // Must come before gather: a change of mode flushes and empties the vectors, which would leave
    // the room's pointers and base out of date.
    blend(c.a < 255);
    const Room room = gather(n + 1, 3 * n);
    room.vertices[0] = {{centre.x, centre.y}, c, {0, 0}};
    for (int i = 0; i < n; ++i) {
        // Outlines are given y up, as place() takes them.
        room.vertices[1 + i] = {place(centre, outline[static_cast<std::size_t>(i)], cosA, sinA), c, {0, 0}};
        int* t = room.indices + 3 * i;
        t[0] = room.base;
        t[1] = room.base + 1 + i;
        // The modulo closes the fan: with n = 4, the last triangle joins corner 4 to corner 1.
        t[2] = room.base + 1 + (i + 1) % n;
    }
}

void Primitives::roundedRect(Vec2 centre, Vec2 size, float radius, Color color, float degrees) {
    const float hw = std::abs(size.x) / 2, hh = std::abs(size.y) / 2;
    if (hw <= 0 || hh <= 0) return;
    // A radius over half the shorter side would make the corner arcs overlap.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    // A corner under a pixel is not worth a polygon, so an unturned box, including one at 360
    // degrees, becomes a plain rectangle.
    if (radius < 1 && std::fmod(degrees, 360.0f) == 0) {
        fillRect(centre.x - hw, centre.y - hh, 2 * hw, 2 * hh, color);
        return;
    }
    std::vector<Vec2> outline;
    // Four corners of kSteps + 1 = 7 points each.
    outline.reserve(28);
    constexpr int kSteps = 6;
    // Centres of the corner arcs, counter-clockwise from the top right with y up. The order must
    // match the angles below, where corner k covers k * 90 to (k + 1) * 90 degrees.
    const Vec2 corners[4] = {{hw - radius, hh - radius}, {-hw + radius, hh - radius}, {-hw + radius, -hh + radius},
                             {hw - radius, -hh + radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSteps; ++i) {
            // For example, k = 1 and i = 3 give 1.5 * 90 = 135 degrees, the middle of the top left
            // corner.
            const float t = (static_cast<float>(k) + static_cast<float>(i) / kSteps) * std::numbers::pi_v<float> / 2;
            outline.push_back({corners[k].x + radius * std::cos(t), corners[k].y + radius * std::sin(t)});
        }
    fillPolygon(centre, outline, color, degrees);
}

// The outer vector has a fixed size and a filled table is not changed again, so the returned
// reference stays good as long as this object lives.
const std::vector<Vec2>& Primitives::unitCircle(int n) {
    std::vector<Vec2>& table = unitCircles_[static_cast<std::size_t>(std::clamp(n, 0, kMostCorners))];
    if (table.empty())
        for (int i = 0; i < n; ++i) {
            const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            table.push_back({std::cos(t), std::sin(t)});
        }
    return table;
}

void Primitives::disc(Vec2 centre, float radius, Color color) {
    // Bigger discs get more corners: radius 50 gives 30, while radius 10 would give 6 and is
    // raised to 12.
    const int n = std::clamp(static_cast<int>(radius * 0.6f), 12, 64);
    std::vector<Vec2> outline;
    outline.reserve(static_cast<std::size_t>(n));
    for (const Vec2& u : unitCircle(n)) outline.push_back({radius * u.x, radius * u.y});
    fillPolygon(centre, outline, color);
}

void Primitives::ring(Vec2 centre, float outer, float inner, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || outer <= inner) return;
    const int n = std::clamp(static_cast<int>(outer * 0.6f), 16, 96);
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < n; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        // Outer points take the even positions and inner points the odd ones, so step i owns
        // vertices 2i and 2i + 1.
        vertices_.push_back({{centre.x + outer * std::cos(t), centre.y + outer * std::sin(t)}, c, {0, 0}});
        vertices_.push_back({{centre.x + inner * std::cos(t), centre.y + inner * std::sin(t)}, c, {0, 0}});
        // The modulo joins the last step to the first: with n = 16 and i = 15, a is 30 and b is 0.
        // Each step becomes two triangles between the circles.
        const int a = 2 * i, b = 2 * ((i + 1) % n);
        indices_.insert(indices_.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    // Set before geometry, which gathers the triangles under whatever mode is current.
    blend(c.a < 255);
    geometry(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
             static_cast<int>(indices_.size()));
}

void Primitives::heart(Vec2 centre, Vec2 size, Color color) {
    // The classic heart curve, 32 wide and about 30 high around its middle.
    std::vector<Vec2> outline;
    constexpr int kSteps = 40;
    for (int i = 0; i < kSteps; ++i) {
        const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        // The added 2 centres the curve vertically: the notch at t = 0 lies at y = 7 and the tip
        // at t = pi at y = -15.
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t) + 2;
        // The divisors are a little larger than the curve, so it stays just inside `size`: the
        // widest point, x = 16, lands at 16 / 34 = 0.47 of the width.
        outline.push_back({x / 34 * size.x, y / 32 * size.y});
    }
    fillPolygon(centre, outline, color);
}

void Primitives::glowAt(Vec2 centre, float radius, Color color) {
    if (!glow_ || radius <= 0) return;
    const SDL_Color c = toSdl(color);
    // The tint has to be set before copy, which reads it back when recording or planning. It stays
    // on the shared texture, so each glow sets all three mods afresh.
    SDL_SetTextureColorMod(glow_.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(glow_.get(), c.a);
    // Additive blending only brightens what lies beneath, so overlapping glows build up.
    SDL_SetTextureBlendMode(glow_.get(), SDL_BLENDMODE_ADD);
    const SDL_FRect dst{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
    copy(glow_.get(), dst);
}

void Primitives::drawShape(const Renderer& r, Vec2 centre, Vec2 size, float degrees) {
    const SDL_Color c = toSdl(r.color());
    if (c.a == 0) return;
    const float turn = std::fmod(degrees, 360.0f);
    // An unturned rectangle takes the cheaper fill instead of triangles. It needs absolute sizes
    // because fillRect drops negative ones, whereas the triangles below accept a negative size as
    // a mirrored shape.
    if (r.kind() == ShapeKind::Rect && turn == 0) {
        const float w = std::abs(size.x), h = std::abs(size.y);
        fillRect(centre.x - w / 2, centre.y - h / 2, w, h, r.color());
        return;
    }
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(a), sinA = std::sin(a);
    const float hw = size.x / 2, hh = size.y / 2;
    // Written straight into the gathered shapes: a frame draws one for every bomb.
    int corners = 0;
    const std::vector<Vec2>* unit = nullptr;
    int vertexCount = 0, indexCount = 0;
    // These counts must equal what the second switch writes: gather makes exactly this much room,
    // so a missing vertex would be drawn from stale or zero values and an extra one would run past
    // the end.
    switch (r.kind()) {
    case ShapeKind::Rect: vertexCount = 4, indexCount = 6; break;
    case ShapeKind::Triangle: vertexCount = 3, indexCount = 3; break;
    case ShapeKind::Circle: {
        // Enough segments that the edge looks round at its size.
        const float radius = std::max(std::abs(hw), std::abs(hh));
        // The upper bound is also the last slot of the unit circle tables. A radius of 100 gives
        // 60 corners; one of 10 is raised to 16.
        corners = std::clamp(static_cast<int>(radius * 0.6f), 16, kMostCorners);
        unit = &unitCircle(corners);
        vertexCount = corners + 1;
        indexCount = 3 * corners;
        break;
    }
    case ShapeKind::Frame: vertexCount = 8, indexCount = 24; break;
    }
    // Before gather, as in fillPolygon, because a change of mode empties the vectors that the room
    // points into.
    blend(c.a < 255);
    const Room room = gather(vertexCount, indexCount);
    SDL_Vertex* v = room.vertices;
    int* idx = room.indices;
    const int base = room.base;
    // Each call writes the next slot and moves on, so the order of the calls below decides the
    // numbers that triangle() takes.
    auto vertex = [&](Vec2 local) { *v++ = {place(centre, local, cosA, sinA), c, {0, 0}}; };
    auto triangle = [&](int i, int j, int k) {
        *idx++ = base + i;
        *idx++ = base + j;
        *idx++ = base + k;
    };
    switch (r.kind()) {
    case ShapeKind::Rect:
        vertex({-hw, -hh});
        vertex({hw, -hh});
        vertex({hw, hh});
        vertex({-hw, hh});
        triangle(0, 1, 2);
        triangle(0, 2, 3);
        break;
    case ShapeKind::Triangle:
        // Points up, filling its box.
        vertex({0, hh});
        vertex({-hw, -hh});
        vertex({hw, -hh});
        triangle(0, 1, 2);
        break;
    case ShapeKind::Circle: {
        vertex({0, 0});
        const Vec2* u = unit->data();
        for (int i = 0; i < corners; ++i) {
            // Width and height scale separately, so an uneven size gives an ellipse.
            vertex({hw * u[i].x, hh * u[i].y});
            triangle(0, 1 + i, 1 + (i + 1) % corners);
        }
        break;
    }
    case ShapeKind::Frame: {
        // A border a tenth of the shorter side thick, at least a pixel.
        const float t = std::max(1.0f, 0.1f * std::min(std::abs(size.x), std::abs(size.y)));
        // Half extents of the hole, never below zero, so a tiny frame is simply filled. A size of
        // 40 by 20 has t = 2 and a hole of 18 by 8. The sign follows the outer corner, which keeps
        // each inner corner beside its own outer one when a size is negative.
        const float ix = std::max(0.0f, std::abs(hw) - t) * (hw < 0 ? -1.0f : 1.0f);
        const float iy = std::max(0.0f, std::abs(hh) - t) * (hh < 0 ? -1.0f : 1.0f);
        const Vec2 outer[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const Vec2 inner[4] = {{-ix, -iy}, {ix, -iy}, {ix, iy}, {-ix, iy}};
        for (const Vec2& q : outer) vertex(q);
        for (const Vec2& q : inner) vertex(q);
        // Each side is a quad of two triangles between outer corners 0 to 3 and inner corners 4 to
        // 7, 24 indices in all. The last side, k = 3, wraps round to (3, 0, 4) and (3, 4, 7).
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            triangle(k, n, 4 + n);
            triangle(k, 4 + n, 4 + k);
        }
        break;
    }
    }
}

}  // namespace host::sdl
