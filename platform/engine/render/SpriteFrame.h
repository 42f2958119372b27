#pragma once
// A region of a texture shown as one picture, and the small interface frame animations drive.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {

class Texture;  // defined by the rendering layer (render/Texture.h)

struct SpriteFrame {
    std::shared_ptr<Texture> texture;
    Rect rect;             // in texture pixels, origin top left as the image is stored
    bool rotated = false;  // stored turned 90 degrees in the sheet
    Vec2 offset;           // of the trimmed picture's centre from the original's
    Size originalSize;     // before trimming
    std::string name;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

// Implemented by whatever shows one frame at a time (the sprite); Animate drives it.
class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    virtual std::shared_ptr<SpriteFrame> displayFrame() const = 0;
    virtual void setDisplayFrame(std::shared_ptr<SpriteFrame> frame) = 0;
};

}  // namespace engine
