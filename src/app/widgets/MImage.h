#pragma once
// The client's image: an engine image view that starts with the default picture.
#include <memory>

#include "engine/ui/ImageView.h"

class MImage;
using MImagePtr = std::shared_ptr<MImage>;

class MImage : public engine::ui::ImageView {
public:
    static constexpr const char* kDefaultTexture = "default/auto.png";

    static MImagePtr CreateCustomNode();
    static const char* GetBaseType() { return "ImageView"; }

    MImage();
};
