/*
 * Turns arbitrary bytes into frames and tries each frame body as a protobuf message, with one
 * codec kept for the whole process. The codec loads its descriptor files on the first request and
 * is then handed to the decoding loop for each input. The stream sets its own chunk sizes and,
 * through the command numbers, the type of each frame, so the same input takes the same path with
 * the same files present.
 */
#include "FrameFuzz.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "host/Frame.h"

namespace hosttest {

namespace {

// The order matters: commands 3 and 4 add up to 7, and 7 % 6 picks index 1, hosttest.Tree.
// Reordering changes which type a given input is decoded as.
constexpr std::array<const char*, 6> kTypes{"hosttest.Hand",
                                            "hosttest.Tree",
                                            "hosttest.legacy.Paint",
                                            "common.message.ReplyPlayerDetailInfo",
                                            "common.message.ReplyTaskInfo",
                                            "game.message.ServerMessageAllPlayersInfo"};

// An absent file is passed over; types found only there stay unknown to the codec, and
// parseAndDecode skips their frames.
void registerIfPresent(host::Codec& codec, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    codec.registerFile({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

}  // namespace

host::Codec& fuzzCodec() {
    static host::Codec codec;
    static const bool loaded = [] {
        for (const char* name : {"codec_fixture.pb", "codec_fixture_legacy.pb"})
            registerIfPresent(codec, std::string(HC_HOST_FIXTURE_DIR) + "/" + name);
        for (const char* name : {"common_server_message.pb", "game_server_message.pb"})
            registerIfPresent(codec, std::string(HC_HOST_SHARED_PROTO_DIR) + "/" + name);
        return true;
    }();
    (void)loaded;
    return codec;
}

std::size_t parseAndDecode(host::Codec& codec, std::string_view stream, std::size_t maxBody) {
    host::FrameParser parser(maxBody);
    std::size_t frames = 0;
    std::size_t at = 0;
    std::size_t chooser = 0;
    // Staying below the size also keeps the modulo and substr valid; an empty stream returns 0 at
    // once.
    while (at < stream.size() && !parser.failed()) {
        // Chunk sizes 1..64 taken from the stream itself, so the same input always splits the same way.
        std::size_t chunk = 1 + static_cast<unsigned char>(stream[chooser++ % stream.size()]) % 64;
        for (host::Frame& frame : parser.feed(stream.substr(at, chunk))) {
            ++frames;
            const char* type = kTypes[(frame.mainCmd + frame.subCmd) % kTypes.size()];
            if (!codec.hasType(type)) continue;
            try {
                codec.decode(type, frame.body);
            } catch (const host::CodecError&) {
            }
        }
        // This may step past the end on the last chunk, which substr has already cut short.
        at += chunk;
    }
    return frames;
}

}  // namespace hosttest
