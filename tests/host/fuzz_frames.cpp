// libFuzzer entry: a byte stream from a hostile peer through the frame parser and the codec.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FrameFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view stream(reinterpret_cast<const char*>(data), size);
    hosttest::parseAndDecode(hosttest::fuzzCodec(), stream, 4096);
    return 0;
}
