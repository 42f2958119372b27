#pragma once
// Mono Ogg Vorbis through libvorbis. The stream's serial comes from the caller, so the same samples
// always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/Signal.h"

namespace sound {

bool encodeOgg(const Samples& samples, int rate, std::uint32_t serial, std::vector<unsigned char>& bytes,
               std::string& error, float quality = 0.4f);

}  // namespace sound
