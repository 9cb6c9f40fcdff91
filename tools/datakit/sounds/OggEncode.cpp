// Ogg Vorbis encoding with libvorbisenc: headers, then the samples in blocks, page by page.
#include "sounds/OggEncode.h"
#include <vorbis/vorbisenc.h>
#include <algorithm>

namespace datakit::sound {

namespace {
// Turns float channels into a complete Ogg Vorbis stream held in memory. EncodeOgg checks its
// input, sets up the encoder and writes the three header packets, then alternates between handing
// over a block of samples and draining the finished packets into pages. Pages reach the one output
// vector through AppendPage, header bytes before body bytes, so their order there is the order of
// the stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<uint8_t> EncodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality,
                               int serial) {
    std::vector<uint8_t> out;
    if (channels.empty() || channels.size() > 2) return out;
    const size_t frames = channels[0].size();
    // The copy loop below indexes each channel with the same frame range, so unequal lengths must
    // be turned away here.
    for (const auto& c : channels) {
        if (c.size() != frames) return out;
    }
    const int count = static_cast<int>(channels.size());

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, count, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the headers out even when they do not fill a page, so the audio begins on a
    // fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) AppendPage(out, page);
            }
        }
    };
    constexpr size_t kBlock = 1024;
    // The last block may be shorter: 2500 frames go in as 1024, 1024 and 452.
    for (size_t done = 0; done < frames; done += kBlock) {
        const size_t n = std::min(kBlock, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (int c = 0; c < count; ++c) {
            for (size_t i = 0; i < n; ++i) buffer[c][i] = std::clamp(channels[static_cast<size_t>(c)][done + i], -1.0f, 1.0f);
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // A count of zero tells libvorbis that the input has ended; the drain after it collects the
    // remaining blocks, the last packet marked as end of stream.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) AppendPage(out, page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

} // namespace datakit::sound
