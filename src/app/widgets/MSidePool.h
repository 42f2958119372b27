#pragma once
// A ready-made side-pool label that no screen uses yet: a chip and its amount on a 150 x 30 strip that
// draws nothing itself, sized again each time it enters the scene.
#include <memory>

#include "engine/nodes/Sprite.h"

class MSidePool;
using MSidePoolPtr = std::shared_ptr<MSidePool>;

class MSidePool : public engine::Sprite {
public:
    static constexpr const char* kPicture = "default/hide.png";
    static constexpr const char* kChip = "Games/DZ/Source/Image/Public/choumamang1_3.png";
    static constexpr engine::Size kSize{150, 30};

    static MSidePoolPtr CreateCustomNode();
    static const char* GetBaseType() { return "Sprite"; }

    MSidePool();

    void onEnter() override;
};
