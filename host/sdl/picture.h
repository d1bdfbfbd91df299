#pragma once
// One frame's picture as the painter's calls to the renderer, kept instead of
// sent: two pictures with the same calls, the same arguments and the same
// textures are the same pixels, so a frame whose picture equals the one on
// screen need not be drawn at all (host/sdl/screen.h).
//
// A call keeps everything that decides its pixels: its kind, colour, rectangle,
// clip, blend mode, texture and the texture's colour, alpha and blend mods as
// they were when it was made (the painter tints one texture many ways in a
// frame), and its vertices and indices. Textures are compared by address: the
// painter frees no texture that the picture on screen uses while it is on
// screen, and says so (textureGeneration) when it drops or remakes one.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace host::sdl {

class Picture {
public:
    void clear();
    // The renderer's output size and the painter's texture generation the picture was planned for.
    void begin(int outputW, int outputH, std::uint64_t textureGeneration);

    void clip(const SDL_Rect* r);
    void clearTo(SDL_Color c);
    void rect(SDL_Color c, SDL_FRect r, bool blended);
    // Indices may be null (the vertices taken three by three), as SDL takes them.
    void geometry(SDL_Texture* texture, const SDL_Vertex* v, int n, const int* idx, int m, bool blended);
    void copy(SDL_Texture* texture, SDL_FRect dst);

    // Sends every call to the renderer, in order. The renderer's draw blend mode
    // is left as `blendAfter` (the painter's own idea of it).
    void replay(SDL_Renderer* renderer, bool blendAfter) const;

    bool empty() const { return calls_.empty(); }
    std::size_t calls() const { return calls_.size(); }
    // The same calls with the same bits, for the same output and textures.
    bool operator==(const Picture& o) const;

private:
    enum Kind : std::uint32_t { Clip, Clear, Rect, Geometry, Copy };
    // Laid out without padding, so that two calls compare as their bytes.
    struct Call {
        std::uint32_t kind = 0;
        std::uint32_t blend = 0;  // the texture's blend mode
        SDL_Texture* texture = nullptr;
        SDL_Color color{};  // the draw colour, or the texture's colour and alpha mods
        std::int32_t clipped = 0;
        SDL_FRect rect{};
        SDL_Rect clip{};
        std::uint32_t firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
        std::uint32_t indexed = 0;
        std::uint32_t drawBlend = 0;  // the renderer's draw blend mode (rects and untextured geometry)
    };
    static_assert(sizeof(Call) == 4 + 4 + sizeof(SDL_Texture*) + 4 + 4 + 16 + 16 + 16 + 8, "a Call has no padding");
    static_assert(sizeof(SDL_Vertex) == 20, "an SDL_Vertex has no padding");

    // The texture's mods, read back from it.
    static void modsOf(SDL_Texture* texture, Call& call);

    int outputW_ = 0, outputH_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace host::sdl
