#pragma once
// Stands in for an image we do not have: a stable colour from the file name, a darker border and a short
// label with the name, so a screen built from missing art stays readable.
#include <string>
#include <string_view>

#include "engine/render/Image.h"

namespace engine {

// The colour a name always gets.
Rgba placeholderColor(std::string_view name);
// The short label: the file name without folders and extension, cut to fit.
std::string placeholderLabel(std::string_view name);
Image makePlaceholder(std::string_view name, int width, int height);

}  // namespace engine
