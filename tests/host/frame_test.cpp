/*
 * Checks how messages are packed into frames and taken out of a byte stream again. encodeFrame
 * builds the input, and FrameParser::feed hands back the frames completed so far while keeping any
 * unfinished rest for the next call. Because of that kept state, the parsing tests begin with a
 * fresh parser. The last test drives random and damaged streams through parser and codec together,
 * using the helpers from FrameFuzz.h.
 */
#include "host/Frame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FrameFuzz.h"

using host::Frame;
using host::FrameParser;

namespace {

std::string twoFrames() {
    return host::encodeFrame(150, 1, "abc") + host::encodeFrame(1000, 2, "");
}

TEST(FrameEncoding, IsBigEndianWithTheBodyLengthOnly) {
    // Four length bytes come first, then two bytes for each command, so the body "xy" is announced
    // as 2, not as the 10 bytes of the whole frame. The explicit 10 keeps std::string from ending
    // at the first zero byte.
    EXPECT_EQ(host::encodeFrame(0x0102, 0x0304, "xy"), std::string("\0\0\0\x02\x01\x02\x03\x04xy", 10));
}

// However the reads cut the stream, the same frames come out in the same order.
TEST(FrameParsing, SplitAndJoinedReadsGiveTheSameFrames) {
    const std::string stream = twoFrames() + host::encodeFrame(7, 65535, std::string(300, 'z'));
    // The three frames take 11, 8 and 308 bytes. Reads of 8 match a bare header, 9 adds one byte
    // to it, and the last size delivers all 327 bytes at once.
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{9}, stream.size()}) {
        FrameParser parser;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += chunk)
            for (auto& frame : parser.feed(std::string_view(stream).substr(at, chunk)))
                frames.push_back(frame);
        ASSERT_EQ(frames.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(frames[0].mainCmd, 150);
        EXPECT_EQ(frames[0].body, "abc");
        EXPECT_EQ(frames[1].subCmd, 2);
        EXPECT_EQ(frames[1].body, "");
        EXPECT_EQ(frames[2].subCmd, 65535);
        EXPECT_EQ(frames[2].body.size(), 300u);
        EXPECT_EQ(parser.pending(), 0u);
        EXPECT_FALSE(parser.failed());
    }
}

TEST(FrameParsing, OversizeLengthBreaksTheStreamAfterTheGoodFrames) {
    // The limit counts body bytes alone: 16 still passes, although that frame is 24 bytes long,
    // and 17 is refused.
    FrameParser parser(16);
    std::string stream =
        host::encodeFrame(1, 1, std::string(16, 'a')) + host::encodeFrame(1, 2, std::string(17, 'b'));
    auto frames = parser.feed(stream);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(parser.failed());
    EXPECT_NE(parser.error().find("17 bytes"), std::string::npos) << parser.error();
    EXPECT_TRUE(parser.feed(host::encodeFrame(1, 3, "")).empty()) << "a broken stream stays broken";
}

TEST(FrameParsing, AHalfFrameWaits) {
    FrameParser parser;
    std::string frame = host::encodeFrame(3, 4, "body");
    EXPECT_TRUE(parser.feed(frame.substr(0, frame.size() - 1)).empty());
    // The frame has 8 + 4 = 12 bytes, so 11 stay pending and the twelfth completes it.
    EXPECT_EQ(parser.pending(), frame.size() - 1);
    EXPECT_EQ(parser.feed(frame.substr(frame.size() - 1)).size(), 1u);
}

// Random and garbled streams through the parser and the codec: no crash, no hang, no leak (under ASan).
TEST(FrameFuzzing, RandomAndGarbledStreamsAreSurvived) {
    host::Codec& codec = hosttest::fuzzCodec();
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string valid = twoFrames() + host::encodeFrame(151, 0, std::string("\x10\x05\x1a\x02hi", 6));
    std::size_t framesSeen = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string stream;
        switch (round % 3) {
            case 0:  // noise
                stream.resize(random() % 200);
                for (char& c : stream)
                    c = static_cast<char>(byte(random));
                break;
            case 1:  // valid frames with a few bytes flipped
                stream = valid;
                for (int flips = 1 + random() % 4; flips > 0; --flips)
                    stream[random() % stream.size()] = static_cast<char>(byte(random));
                break;
            default:  // small lengths, random bodies: the codec sees plenty of garbage
                for (int n = 1 + random() % 5; n > 0; --n) {
                    std::string body(random() % 40, '\0');
                    for (char& c : body)
                        c = static_cast<char>(byte(random));
                    stream += host::encodeFrame(static_cast<std::uint16_t>(random()),
                                                static_cast<std::uint16_t>(random()), body);
                }
                // Even one empty frame has 8 bytes, so cutting up to 2 cannot underflow, and only
                // the last frame is lost.
                stream.resize(stream.size() - random() % 3);  // sometimes cut short
        }
        framesSeen += hosttest::parseAndDecode(codec, stream, 4096);
    }
    EXPECT_GT(framesSeen, 1000u) << "the garbled streams should still hold frames the codec has to face";
}

}  // namespace
