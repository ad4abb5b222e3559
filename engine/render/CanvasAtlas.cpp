#include "engine/render/CanvasAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kBlock = 8;  // the largest mipmap texel, in atlas pixels
constexpr int kWhiteSize = 4;
constexpr std::size_t kRowBytes = static_cast<std::size_t>(CanvasAtlas::kSize) * 4;

int RoundUp(int v) {
    return (v + kBlock - 1) / kBlock * kBlock;
}

}  // namespace

CanvasAtlas::~CanvasAtlas() {
    if (id_) glDeleteTextures(1, &id_);
}

void CanvasAtlas::Abandon() {
    id_ = 0;
    dirtyMinY_ = 0;
    dirtyMaxY_ = kSize;
}

void CanvasAtlas::BeginFrame() {
    ++frame_;
    if (full_) Reset();
}

void CanvasAtlas::Reset() {
    if (pixels_.empty()) pixels_.assign(kRowBytes * kSize, 0);
    slots_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    full_ = false;
    white_ = {};
    white_.width = white_.height = kWhiteSize;
    Allocate(kWhiteSize, kWhiteSize, white_.x, white_.y);
    for (int y = white_.y - kPad; y < white_.y + kWhiteSize + kPad; ++y)
        std::memset(&pixels_[static_cast<std::size_t>(y) * kRowBytes +
                             static_cast<std::size_t>(white_.x - kPad) * 4],
                    255, static_cast<std::size_t>(kWhiteSize + 2 * kPad) * 4);
    dirtyMinY_ = 0;
    dirtyMaxY_ = kSize;
}

bool CanvasAtlas::Allocate(int width, int height, int& x, int& y) {
    const int w = RoundUp(width + 2 * kPad), h = RoundUp(height + 2 * kPad);
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w > kSize) {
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
    const std::size_t srcRow = static_cast<std::size_t>(t.width) * 4;
    for (int y = -kPad; y < t.height + kPad; ++y) {
        const int sy = std::clamp(y, 0, t.height - 1);
        const std::uint8_t* src = &t.rgba[static_cast<std::size_t>(sy) * srcRow];
        std::uint8_t* row = &pixels_[static_cast<std::size_t>(slot.y + y) * kRowBytes];
        std::uint8_t* dst = row + static_cast<std::size_t>(slot.x) * 4;
        std::memcpy(dst, src, srcRow);
        for (int x = 1; x <= kPad; ++x) {
            std::memcpy(dst - static_cast<std::ptrdiff_t>(x) * 4, src, 4);
            std::memcpy(dst + srcRow + static_cast<std::size_t>(x - 1) * 4, src + srcRow - 4, 4);
        }
    }
    dirtyMinY_ = std::min(dirtyMinY_, slot.y - kPad);
    dirtyMaxY_ = std::max(dirtyMaxY_, slot.y + t.height + kPad);
}

Vec4 CanvasAtlas::Rect(const Slot& slot) const {
    constexpr float kInv = 1.0f / static_cast<float>(kSize);
    return Vec4(static_cast<float>(slot.x) * kInv, static_cast<float>(slot.y) * kInv,
                static_cast<float>(slot.width) * kInv, static_cast<float>(slot.height) * kInv);
}

bool CanvasAtlas::Place(const std::shared_ptr<Texture>& texture, Vec4& uvRect) {
    if (pixels_.empty()) Reset();
    if (texture) texture->Paint();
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
        if (slot.width != t.width || slot.height != t.height) {
            int x = 0, y = 0;
            if (!Allocate(t.width, t.height, x, y)) {
                full_ = true;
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

GLuint CanvasAtlas::Upload() {
    if (pixels_.empty()) Reset();
    if (!id_) {
        glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexStorage2D(GL_TEXTURE_2D, 4, GL_RGBA8, kSize, kSize);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Coarser levels would mix neighbouring slots.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
        dirtyMinY_ = 0;
        dirtyMaxY_ = kSize;
    }
    if (dirtyMinY_ < dirtyMaxY_) {
        glBindTexture(GL_TEXTURE_2D, id_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, kSize, dirtyMaxY_ - dirtyMinY_, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        &pixels_[static_cast<std::size_t>(dirtyMinY_) * kRowBytes]);
        glGenerateMipmap(GL_TEXTURE_2D);
        dirtyMinY_ = kSize;
        dirtyMaxY_ = 0;
    }
    return id_;
}

}  // namespace engine
