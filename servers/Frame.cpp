/*
 * Turns a message into bytes for the wire and a byte stream back into messages. One append may
 * complete several frames, so next() is called until it gives nothing.
 */
#include "servers/Frame.h"

namespace servers {

std::string encodeFrame(std::uint16_t main, std::uint16_t sub, std::string_view body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string out;
    out.reserve(kFrameHeaderSize + body.size());
    // Message (151, 0) with a 3-byte body starts 00 00 00 03 00 97 00 00.
    out.push_back(static_cast<char>((length >> 24) & 0xff));
    out.push_back(static_cast<char>((length >> 16) & 0xff));
    out.push_back(static_cast<char>((length >> 8) & 0xff));
    out.push_back(static_cast<char>(length & 0xff));
    out.push_back(static_cast<char>((main >> 8) & 0xff));
    out.push_back(static_cast<char>(main & 0xff));
    out.push_back(static_cast<char>((sub >> 8) & 0xff));
    out.push_back(static_cast<char>(sub & 0xff));
    out.append(body);
    return out;
}

FrameHeader decodeHeader(const unsigned char* b) {
    FrameHeader h;
    // Widened to unsigned 32 bits first, since a top byte of 0x80 or more shifted by 24 would
    // overflow an int.
    h.length = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    h.main = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
    h.sub = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
    return h;
}

std::optional<Frame> FrameReader::next() {
    if (oversize_ || buffer_.size() < kFrameHeaderSize) return std::nullopt;
    const auto header = decodeHeader(reinterpret_cast<const unsigned char*>(buffer_.data()));
    if (header.length > maxBodyBytes_) {
        oversize_ = true;
        return std::nullopt;
    }
    // A length of 5 waits for 13 bytes; until then they stay in buffer_ and the header is decoded
    // anew.
    if (buffer_.size() < kFrameHeaderSize + header.length) return std::nullopt;
    Frame frame{header.main, header.sub, buffer_.substr(kFrameHeaderSize, header.length)};
    buffer_.erase(0, kFrameHeaderSize + header.length);
    return frame;
}

}  // namespace servers
