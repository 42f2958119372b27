#pragma once
// Shared by the libFuzzer target and the randomized test: bytes from the network, cut into frames as the
// bytes themselves choose and decoded by the codec.
#include <cstddef>
#include <string_view>

#include "host/Codec.h"

namespace hosttest {

// A codec holding the test fixtures and, when built, the shared messages.
host::Codec& fuzzCodec();

// Feeds the stream to a frame parser in chunks whose sizes come from the stream's first bytes, then
// decodes every frame as one of several types. Returns how many frames came out; a codec error is an
// ordinary outcome, anything else escapes.
std::size_t parseAndDecode(host::Codec& codec, std::string_view stream, std::size_t maxBody);

}  // namespace hosttest
