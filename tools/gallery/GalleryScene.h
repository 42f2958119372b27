#pragma once
#include "engine/core/Scene.h"

namespace gallery {

// One of each node kind the engine draws, laid out as GalleryLayout.h says.
engine::ScenePtr buildScene();

}  // namespace gallery
