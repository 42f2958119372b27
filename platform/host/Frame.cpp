/*
 * Turns commands into length-prefixed frames and cuts a received byte stream back into them.
 * encodeFrame writes through the put helpers what feed reads through the get helpers, so the field
 * order and widths must change on both sides together. Between calls the parser keeps unconsumed
 * bytes in buffer_, and start_ marks where the next header begins.
 */
#include "host/Frame.h"

namespace host {

namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xFF));
}
std::uint32_t getU32(const char* p) {
    // Without the step through unsigned char, a byte of 0x80 or more could sign-extend and fill
    // the higher bits.
    auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
std::uint16_t getU16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) << 8 |
                                      static_cast<unsigned char>(p[1]));
}

}  // namespace

std::string encodeFrame(std::uint16_t mainCmd, std::uint16_t subCmd, std::string_view body) {
    std::string out;
    out.reserve(kFrameHeaderSize + body.size());
    putU32(out, static_cast<std::uint32_t>(body.size()));
    putU16(out, mainCmd);
    putU16(out, subCmd);
    out.append(body);
    return out;
}

std::vector<Frame> FrameParser::feed(std::string_view bytes) {
    std::vector<Frame> frames;
    if (failed()) return frames;
    buffer_.append(bytes);
    while (buffer_.size() - start_ >= kFrameHeaderSize) {
        const char* header = buffer_.data() + start_;
        std::uint32_t length = getU32(header);
        if (length > maxBody_) {
            // A non-empty error_ makes failed() true, so every later feed returns at its first
            // check.
            error_ = "frame body of " + std::to_string(length) + " bytes exceeds the maximum of " +
                     std::to_string(maxBody_);
            buffer_.clear();
            start_ = 0;
            break;
        }
        // start_ stays on this header, so the next feed reads it again with more bytes behind it.
        if (buffer_.size() - start_ < kFrameHeaderSize + length) break;
        frames.push_back(
            {getU16(header + 4), getU16(header + 6), buffer_.substr(start_ + kFrameHeaderSize, length)});
        start_ += kFrameHeaderSize + length;
    }
    // Drop consumed bytes once they outweigh what is left, so the buffer stays small without copying per
    // frame.
    if (start_ > 0 && start_ >= buffer_.size() - start_) {
        // With 25 bytes held, 12 consumed leave 13 and nothing moves; 13 consumed leave 12, which
        // move to the front.
        buffer_.erase(0, start_);
        start_ = 0;
    }
    return frames;
}

}  // namespace host
