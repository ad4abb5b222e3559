/*
 * Packs small pictures into one mipmapped texture, on shelves filled left to right and stacked by
 * rising y. Place drives the work: it repacks if needed, tracks how often the picture changes,
 * finds room, and has Copy build the padded block that Send uploads with its coarser levels. Space
 * is not reclaimed slot by slot; it returns in Reset, which makes every rectangle handed out
 * before it stale.
 */
#include "engine/render/CanvasAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kBlock = 8;  // the largest mipmap texel, in atlas pixels
constexpr int kWhiteSize = 4;
constexpr int kLevels = 4;  // down to texels of kBlock pixels

// For zero and above: 17 gives 24, 16 stays 16.
int RoundUp(int v) {
    return (v + kBlock - 1) / kBlock * kBlock;
}

}  // namespace

CanvasAtlas::~CanvasAtlas() {
    if (id_) glDeleteTextures(1, &id_);
}

void CanvasAtlas::Abandon() {
    // With the name zeroed the destructor deletes nothing, and clearing packed_ makes the next
    // Place or Upload build everything again.
    id_ = 0;
    packed_ = false;
}

void CanvasAtlas::BeginFrame() {
    ++frame_;
    // The packing itself waits for the next Place or Upload; until 60 frames have passed since the
    // last Reset, a full atlas stays as it is.
    if (full_ && frame_ - resetFrame_ >= kSettledFrames) packed_ = false;
}

void CanvasAtlas::Reset() {
    packed_ = true;
    slots_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    resetFrame_ = frame_;
    white_ = {};
    white_.width = white_.height = kWhiteSize;
    Allocate(kWhiteSize, kWhiteSize, white_.x, white_.y);
    // 4 + 16 rounds up to 24, so a 24 by 24 area is white and its coarser levels are white too.
    const int side = RoundUp(kWhiteSize + 2 * kPad);
    staging_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4, 255);
    Send(white_.x - kPad, white_.y - kPad, side, side);
}

void CanvasAtlas::Send(int x, int y, int width, int height) {
    EnsureTexture();
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    staging_.data());
    // Each coarser level from the one above, in place: texel (i, j) averages the four
    // finer ones it covers, rounded to nearest.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Whole blocks halve evenly three times: a side of 24 pixels becomes 12, 6, then 3.
    for (int level = 1; level < kLevels; ++level) {
        width /= 2, height /= 2, x /= 2, y /= 2;
        const std::size_t finerRow = row >> (level - 1);
        const std::size_t coarserRow = static_cast<std::size_t>(width) * 4;
        coarser_.resize(coarserRow * static_cast<std::size_t>(height));
        const std::uint8_t* finer = staging_.data();
        for (int j = 0; j < height; ++j) {
            const std::uint8_t* a = finer + static_cast<std::size_t>(2 * j) * finerRow;
            const std::uint8_t* b = a + finerRow;
            std::uint8_t* out = &coarser_[static_cast<std::size_t>(j) * coarserRow];
            for (std::size_t c = 0; c < coarserRow; ++c) {
                // c counts bytes: c = 5, the green of coarse texel 1, maps to byte 9, the green of
                // finer texel 2, and k + 4 is its right neighbour.
                const std::size_t k = (c / 4) * 8 + c % 4;
                out[c] = static_cast<std::uint8_t>((a[k] + a[k + 4] + b[k] + b[k + 4] + 2) / 4);
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        coarser_.data());
        // This level becomes the source of the next, so staging_ no longer holds the slot's pixels
        // after Send.
        std::copy(coarser_.begin(), coarser_.end(), staging_.begin());
    }
}

bool CanvasAtlas::Allocate(int width, int height, int& x, int& y) {
    // A 100 by 30 picture takes 120 by 48 with its padding.
    const int w = RoundUp(width + 2 * kPad), h = RoundUp(height + 2 * kPad);
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w > kSize) {
        // The next shelf starts past the tallest slot of this one; what is left at the right end
        // stays empty until Reset.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) return false;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void CanvasAtlas::Copy(const Texture& t, const Slot& slot) {
    ++copies_;
    // The whole blocks of the slot: the padding, and past it up to the block's end, repeats
    // the picture's edge.
    const int w = RoundUp(t.width + 2 * kPad), h = RoundUp(t.height + 2 * kPad);
    const std::size_t srcRow = static_cast<std::size_t>(t.width) * 4;
    const std::size_t dstRow = static_cast<std::size_t>(w) * 4;
    staging_.resize(dstRow * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - kPad, 0, t.height - 1);
        const std::uint8_t* src = &t.rgba[static_cast<std::size_t>(sy) * srcRow];
        std::uint8_t* dst = &staging_[static_cast<std::size_t>(y) * dstRow];
        std::memcpy(dst + static_cast<std::size_t>(kPad) * 4, src, srcRow);
        for (int x = 0; x < kPad; ++x)
            std::memcpy(dst + static_cast<std::size_t>(x) * 4, src, 4);
        // For a width of 20 the slot is 40 wide, so columns 28 to 39 repeat the last pixel.
        for (int x = kPad + t.width; x < w; ++x)
            std::memcpy(dst + static_cast<std::size_t>(x) * 4, src + srcRow - 4, 4);
    }
    Send(slot.x - kPad, slot.y - kPad, w, h);
}

Vec4 CanvasAtlas::Rect(const Slot& slot) const {
    constexpr float kInv = 1.0f / static_cast<float>(kSize);
    return Vec4(static_cast<float>(slot.x) * kInv, static_cast<float>(slot.y) * kInv,
                static_cast<float>(slot.width) * kInv, static_cast<float>(slot.height) * kInv);
}

bool CanvasAtlas::Place(const std::shared_ptr<Texture>& texture, Vec4& uvRect) {
    if (!packed_) Reset();
    // Comes before the size, pixels and version are read, so that changes it makes count in this
    // call.
    if (texture) texture->Paint();
    // Too few bytes for the stated size also gives white, since Copy would read past their end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) *
                                   static_cast<std::size_t>(texture->height) * 4) {
        uvRect = Rect(white_);
        return true;
    }
    const Texture& t = *texture;
    if (!t.smooth || t.width > kSize / 2 || t.height > kSize / 2) return false;

    Slot& slot = slots_[texture.get()];
    if (slot.owner.lock() != texture) {
        // New, or a new picture where a freed one lived: its old place is not reused.
        slot = {};
        slot.owner = texture;
        slot.seen = t.version;
        slot.changedFrame = frame_;
    } else if (slot.seen != t.version) {
        // A change in this frame or the one before extends the run; a longer gap restarts it at 1.
        // With a limit of 4, the fifth change in a row leaves the picture out.
        slot.streak = slot.changedFrame + 1 >= frame_ ? slot.streak + 1 : 1;
        slot.changedFrame = frame_;
        slot.seen = t.version;
        if (slot.streak > kChangingFrames) slot.leftOut = true;
    } else if (slot.leftOut && frame_ - slot.changedFrame >= kSettledFrames) {
        slot.leftOut = false;
        slot.streak = 0;
    }
    if (slot.leftOut) return false;
    if (slot.copied != t.version) {
        // The same size overwrites the old place; a new size takes fresh room, and the old area
        // lies unused until Reset.
        if (slot.width != t.width || slot.height != t.height) {
            int x = 0, y = 0;
            if (!Allocate(t.width, t.height, x, y)) {
                full_ = true;
                // The reference slot is dead after this, so nothing may use it before returning.
                // The next Place treats the picture as new.
                slots_.erase(texture.get());
                return false;
            }
            slot.x = x;
            slot.y = y;
            slot.width = t.width;
            slot.height = t.height;
        }
        Copy(t, slot);
        slot.copied = t.version;
    }
    uvRect = Rect(slot);
    return true;
}

void CanvasAtlas::EnsureTexture() {
    if (!id_) {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexStorage2D(GL_TEXTURE_2D, kLevels, GL_RGBA8, kSize, kSize);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Coarser levels would mix neighbouring slots.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
    }
}

GLuint CanvasAtlas::Upload() {
    EnsureTexture();
    if (!packed_) Reset();
    return id_;
}

}  // namespace engine
