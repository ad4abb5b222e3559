// One texture holding the small pictures of the screen canvas (HUD art, icons, the glyph
// atlas, a white block for flat colours), so that a canvas made of many of them goes out in
// a few draw calls instead of one per change of picture. Pictures are copied in when first
// drawn and copied again when their `version` changes; each sits in a slot padded with its
// own edge pixels and aligned to whole mipmap blocks, so filtering never mixes neighbours.
//
// A picture is left out (drawn from its own texture) when it is larger than a quarter of
// the atlas, filtered nearest, or changes so often that copying it would cost more than
// the draw call saved. When the atlas is full, what does not fit this frame is drawn on its
// own, and the atlas is packed afresh at the start of a later frame (at most once every
// kSettledFrames). The pixels live only on the GPU: Place() sends a picture's padded slot
// with its coarser levels (2×2 averages, made from the slot alone) when it copies one, so it
// needs the renderer's GL context current. Slots are whole blocks of the coarsest level, so
// a change never asks to filter the whole atlas again.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class CanvasAtlas {
public:
    static constexpr int kSize = 2048;  // pixels along each side
    static constexpr int kPad = 8;      // edge pixels repeated around every slot
    // A picture that changes in more than kChangingFrames frames in a row is drawn on its
    // own until it has stayed the same for kSettledFrames.
    static constexpr int kChangingFrames = 4;
    static constexpr int kSettledFrames = 60;

    CanvasAtlas() = default;
    ~CanvasAtlas();
    CanvasAtlas(const CanvasAtlas&) = delete;
    CanvasAtlas& operator=(const CanvasAtlas&) = delete;

    // Starts a frame: packs afresh if the last one ran out of room.
    void BeginFrame();
    // Where `texture` (null: plain white) lies in the atlas as (u, v, width, height) in
    // atlas fractions; false when it is drawn from its own texture instead.
    bool Place(const std::shared_ptr<Texture>& texture, Vec4& uvRect);
    // Makes the texture object on first use; the atlas's texture object.
    GLuint Upload();
    // Forgets the GL texture without deleting it (its context is gone).
    void Abandon();

    int slots() const { return static_cast<int>(slots_.size()); }
    bool full() const { return full_; }
    int copies() const { return copies_; }  // pictures sent to the GPU so far

private:
    struct Slot {
        std::weak_ptr<Texture> owner;
        std::uint64_t copied = 0;  // the version in the atlas (0: none)
        std::uint64_t seen = 0;    // the version last asked for
        long long changedFrame = 0;
        int streak = 0;                           // frames in a row with a change
        int x = 0, y = 0, width = 0, height = 0;  // the picture, inside its padding
        bool leftOut = false;
    };
    bool Allocate(int width, int height, int& x, int& y);
    void Copy(const Texture& texture, const Slot& slot);
    void EnsureTexture();
    // Sends whole blocks (x, y, width and height multiples of the coarsest texel) of
    // staging_ and the coarser levels made from them.
    void Send(int x, int y, int width, int height);
    void Reset();
    Vec4 Rect(const Slot& slot) const;

    std::vector<std::uint8_t> staging_;  // one padded slot on its way to the GPU
    std::vector<std::uint8_t> coarser_;  // a coarser level of it
    std::unordered_map<const Texture*, Slot> slots_;
    Slot white_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool packed_ = false;  // the white block is in and the slots are valid
    bool full_ = false;
    long long frame_ = 0;
    long long resetFrame_ = 0;
    GLuint id_ = 0;
    int copies_ = 0;
};

}  // namespace engine
