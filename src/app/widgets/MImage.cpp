/*
 * Registers an image view whose constructor loads a default texture, so it has a picture before
 * any other is set.
 */
#include "app/widgets/MImage.h"

#include "layout/WidgetRegistry.h"

MImagePtr MImage::CreateCustomNode() {
    return std::make_shared<MImage>();
}

MImage::MImage() {
    loadTexture(kDefaultTexture);
}

HC_REGISTER_WIDGET("Widgets.MImage",
                   [](const nlohmann::json&) -> engine::NodePtr { return MImage::CreateCustomNode(); });
