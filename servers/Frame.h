#pragma once
// Wire framing shared with the client's host: [u32 length][u16 main][u16 sub][body], big-endian,
// where length counts the body bytes only.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace servers {

inline constexpr std::size_t kFrameHeaderSize = 8;
inline constexpr std::size_t kDefaultMaxFrameBytes = 1024 * 1024;

// (main, sub); the same type as the generated msgpairs::Pair constants (shared_message_pairs.h).
using MessagePair = std::pair<std::uint16_t, std::uint16_t>;

struct Frame {
    std::uint16_t main = 0;
    std::uint16_t sub = 0;
    std::string body;
};

struct FrameHeader {
    std::uint32_t length = 0;
    std::uint16_t main = 0;
    std::uint16_t sub = 0;
};

std::string encodeFrame(std::uint16_t main, std::uint16_t sub, std::string_view body);
FrameHeader decodeHeader(const unsigned char* bytes);

// Cuts frames out of a byte stream that arrives in pieces of any size.
class FrameReader {
public:
    explicit FrameReader(std::size_t maxBodyBytes = kDefaultMaxFrameBytes) : maxBodyBytes_(maxBodyBytes) {}

    void append(std::string_view bytes) { buffer_.append(bytes); }
    // The next complete frame, if one has arrived. Sets oversize() instead when a header announces
    // more than the maximum; the stream cannot be trusted after that.
    std::optional<Frame> next();
    bool oversize() const { return oversize_; }
    // Bytes held of a frame not yet complete.
    std::size_t buffered() const { return buffer_.size(); }

private:
    std::size_t maxBodyBytes_;
    std::string buffer_;
    bool oversize_ = false;
};

}  // namespace servers
