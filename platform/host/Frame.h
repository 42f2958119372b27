#pragma once
// Wire frames: [u32 body length][u16 main][u16 sub][body], big-endian. The length counts the body only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

inline constexpr std::size_t kFrameHeaderSize = 8;
inline constexpr std::size_t kDefaultMaxFrameBody = 1 << 20;

struct Frame {
    std::uint16_t mainCmd = 0;
    std::uint16_t subCmd = 0;
    std::string body;
};

std::string encodeFrame(std::uint16_t mainCmd, std::uint16_t subCmd, std::string_view body);

// Cuts a byte stream into frames however the reads split or join them. A length above the maximum is a
// broken stream: parsing stops for good and error() says why.
class FrameParser {
public:
    explicit FrameParser(std::size_t maxBody = kDefaultMaxFrameBody) : maxBody_(maxBody) {}

    // The frames completed by these bytes, in order; those before a broken header still count.
    std::vector<Frame> feed(std::string_view bytes);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // Bytes held towards the next frame.
    std::size_t pending() const { return buffer_.size() - start_; }

private:
    std::size_t maxBody_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::string error_;
};

}  // namespace host
