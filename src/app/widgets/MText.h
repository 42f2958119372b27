#pragma once
// The client's text: an engine text with the client's default size and a visible default string.
#include <memory>

#include "engine/ui/Text.h"

class MText;
using MTextPtr = std::shared_ptr<MText>;

class MText : public engine::ui::Text {
public:
    static constexpr float kDefaultSize = 23;
    static constexpr const char* kDefaultText = "label";

    static MTextPtr CreateCustomNode();
    static const char* GetBaseType() { return "Text"; }

    MText();
};
