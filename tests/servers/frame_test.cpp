/*
 * Checks the wire format of frames and the reader that cuts a byte stream back into them. Bytes
 * from encodeFrame go into a FrameReader through append, and next gives up one whole frame at a
 * time or nothing.
 */
#include <gtest/gtest.h>

#include "servers/Frame.h"

namespace servers {
namespace {

TEST(FrameEncoding, HeaderIsBigEndianAndCountsTheBodyOnly) {
    const auto bytes = encodeFrame(0x0102, 0x0304, "abc");
    // The explicit length 11, 8 header bytes plus 3 of body, is needed because the literal starts
    // with zero bytes.
    EXPECT_EQ(bytes, std::string("\x00\x00\x00\x03\x01\x02\x03\x04"
                                 "abc",
                                 11));
}

// The same stream must give the same frames however the network cuts it.
TEST(FrameReader, GivesTheSameFramesForAnyCutOfTheStream) {
    const std::string stream =
        encodeFrame(1, 0, "") + encodeFrame(100, 0, std::string(300, 'x')) + encodeFrame(151, 17, "\x08\x01");
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{9}, stream.size()}) {
        FrameReader reader;
        std::vector<Frame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.append(std::string_view(stream).substr(at, piece));
            // One append may complete several frames: the uncut stream yields all three at once,
            // so next is called until it is empty.
            while (auto frame = reader.next())
                frames.push_back(*frame);
        }
        ASSERT_EQ(frames.size(), 3u) << "pieces of " << piece;
        EXPECT_EQ(frames[0].main, 1);
        EXPECT_TRUE(frames[0].body.empty());
        EXPECT_EQ(frames[1].body.size(), 300u);
        EXPECT_EQ(frames[2].main, 151);
        EXPECT_EQ(frames[2].sub, 17);
        EXPECT_EQ(frames[2].body, "\x08\x01");
    }
}

TEST(FrameReader, RefusesAHeaderAboveTheLimitBeforeItsBodyArrives) {
    FrameReader reader(1024);
    reader.append(encodeFrame(0, 0, std::string(1024, 'a')));
    EXPECT_TRUE(reader.next().has_value());
    // A body of exactly 1024 passes; a header announcing 1025 must already set oversize.
    reader.append(encodeFrame(0, 0, std::string(1025, 'a')).substr(0, kFrameHeaderSize));
    EXPECT_FALSE(reader.next().has_value());
    EXPECT_TRUE(reader.oversize());
}

}  // namespace
}  // namespace servers
