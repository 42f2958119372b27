/*
 * Encodes one channel of samples into a complete Ogg Vorbis stream held in memory. Three header
 * packets go in first; then samples pass in chunks through the analysis state, come back as
 * blocks, turn into packets and are gathered into pages, whose bytes `append` adds to the output.
 * The encoder objects build on one another, so they are cleared in the reverse of the order in
 * which they were set up.
 */
#include "sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace sound {
namespace {

void append(std::vector<unsigned char>& bytes, const ogg_page& page) {
    bytes.insert(bytes.end(), page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
}

}  // namespace

// A refused set-up returns before `bytes` is touched; after that point its old contents are
// replaced.
bool encodeOgg(const Samples& samples, int rate, std::uint32_t serial, std::vector<unsigned char>& bytes,
               std::string& error, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "libvorbis refuses the rate " + std::to_string(rate);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "hc-soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial from turning negative as an int. Serials that differ only in the
    // top bit come out the same: 0x80000001 and 1 both give 1.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffff));

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    bytes.clear();
    // Flushing, unlike pageout, also hands over a page that is not full. Vorbis in Ogg needs this,
    // because the audio must begin on a fresh page after the headers.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(bytes, page);

    constexpr std::size_t kChunk = 1024;
    std::size_t at = 0;
    bool last = false;
    while (!last) {
        if (at < samples.size()) {
            // 2500 samples go in as 1024, 1024 and 452, and the next pass signals the end. Empty
            // input signals the end at once.
            const std::size_t n = std::min(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(at),
                      samples.begin() + static_cast<std::ptrdiff_t>(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // the end: every block left comes out below
            last = true;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append(bytes, page);
            }
        }
    }
    // Whatever is still waiting in a part-filled page is forced out here.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(bytes, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

}  // namespace sound
