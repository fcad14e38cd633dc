/*
 * Encodes a sine tone, or silence, as an OGG Vorbis file: samples go into libvorbis, its blocks
 * become packets, and libogg gathers the packets into pages written to disk. One helper writes the
 * pages for both the headers and the sound. The three header packets go out first, then the
 * samples in chunks, then an end mark that releases what the encoder still holds.
 */
#include "tests/support/ogg_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <vorbis/vorbisenc.h>

namespace testing_support {

namespace {

// Without flush, a page comes out only once libogg has gathered enough for one, so a call may
// write nothing. With flush, the packets still waiting are forced into pages, even short ones.
void WritePages(ogg_stream_state* stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
    fwrite(page.header, 1, page.header_len, file);
    fwrite(page.body, 1, page.body_len, file);
  }
}

}  // namespace

bool WriteOggTone(const std::filesystem::path& path, const TToneSpec& spec) {
  std::filesystem::create_directories(path.parent_path());
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;

  vorbis_info info;
  vorbis_info_init(&info);
  // When the encoder refuses the rate or channel count, only the info and the open file exist yet,
  // so only these two are released.
  if (vorbis_encode_init_vbr(&info, spec.channels, spec.rate, 0.3f) != 0) {
    vorbis_info_clear(&info);
    fclose(file);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Vorbis in OGG needs the sound to begin on a fresh page, so the headers are flushed before the
  // first sound packet enters the stream.
  WritePages(&stream, file, true);

  auto encodeBlocks = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        WritePages(&stream, file, false);
      }
    }
  };
  // Counted in frames, one sample for each channel: 0.5 s at 44100 gives 22050, sent as 21 chunks
  // of 1024 and a last one of 546.
  const long total = static_cast<long>(spec.seconds * spec.rate);
  for (long written = 0; written < total;) {
    long count = std::min(1024L, total - written);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    for (long i = 0; i < count; ++i) {
      double t = static_cast<double>(written + i) / spec.rate;
      float value = spec.frequency > 0 ? spec.amplitude * static_cast<float>(std::sin(2 * M_PI * spec.frequency * t)) : 0.0f;
      for (int c = 0; c < spec.channels; ++c) buffer[c][i] = value;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    written += count;
    encodeBlocks();
  }
  // Writing zero samples tells the encoder that the sound has ended. The blocks must be drained
  // once more afterwards, or the tail would be lost.
  vorbis_analysis_wrote(&dsp, 0);
  encodeBlocks();
  WritePages(&stream, file, true);

  // The block is cleared before the encoder state it belongs to, and the info last, since that
  // state points to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return fclose(file) == 0;
}

}  // namespace testing_support
