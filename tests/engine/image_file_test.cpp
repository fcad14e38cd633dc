/*
 * Checks that picture sizes can be read from a PNG or JPEG header alone, and that whole pictures
 * decode to the right pixels or are refused. The fixtures encode small pictures in memory, and the
 * helpers here hand those bytes over as an open file for the header readers or as a byte vector
 * for the decoder. Bad input has a fixed answer in each case: the header readers give a size of 0
 * by 0 and the decoder returns false. Damage is made by cutting the encoded bytes short, and
 * oversized pictures by rewriting the size in a tiny PNG's header.
 */
#include "engine/assets/image_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/engine/image_fixtures.h"
#include "tests/support/test_support.h"

using image_fixtures::JpegBytes;
using image_fixtures::MakeImage;
using image_fixtures::PngBytes;

namespace {

// The checksum PNG stores after each chunk, worked out bit by bit: it starts from all ones and is
// inverted at the end. Bytes are read as unsigned so that values from 0x80 up are not
// sign-extended into the upper bits.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Subtracting the low bit from 0 gives all ones when it is set and 0 when it is not, so the
    // polynomial is mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Overwrites four bytes in place, highest first: 300 becomes 00 00 01 2C. The string must already
// reach at least four bytes past the given position, as nothing here checks it.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A small PNG whose header claims width x height: a few hundred bytes that would
// decode to width x height x 4.
std::string PngClaiming(uint32_t width, uint32_t height) {
  std::string png = PngBytes(MakeImage(1, 1, true, [](int, int) { return 0xFF102030u; }));
  // Signature (8), IHDR length and type (8), then width and height; the CRC covers the
  // type and the 13 data bytes.
  PutBigEndian(png, 16, width);
  PutBigEndian(png, 20, height);
  // The checksum comes last because it covers the new width and height. Bytes 12 to 28 are the
  // type and data, and the CRC itself starts at 29. With a stale one, a decoder could reject the
  // picture as corrupt before looking at its size.
  PutBigEndian(png, 29, Crc32(png.substr(12, 17)));
  return png;
}

}  // namespace

namespace {

// The header size of in-memory bytes, read through a real FILE.
std::pair<float, float> HeaderSize(const std::string& bytes, bool jpeg) {
  // The stream reads straight from this buffer, so the copy has to live until the file is closed.
  std::string copy = bytes;
  FILE* file = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
  // A stream over zero bytes may be refused by the library. An empty temporary file then stands
  // in, which the truncation test needs for its prefix of length 0.
  if (!file) file = std::tmpfile();
  // Starting from -1 shows that a failing reader really writes zeros and does not just leave the
  // outputs untouched.
  float w = -1, h = -1;
  if (jpeg) {
    ReadJpegSize(file, &w, &h);
  } else {
    ReadPngSize(file, &w, &h);
  }
  std::fclose(file);
  return {w, h};
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST(ImageFile, HeaderReadersReportSizes) {
  const TImage picture = MakeImage(100, 50, true, [](int x, int y) { return 0xFF000000u | (x * 2); });
  EXPECT_EQ(HeaderSize(PngBytes(picture), false), std::make_pair(100.f, 50.f));
  EXPECT_EQ(HeaderSize(JpegBytes(picture), true), std::make_pair(100.f, 50.f));

  const std::string progressive = JpegBytes(picture, true);
  // Makes sure the fixture really produced a progressive frame header, whose marker differs from
  // the baseline one. Otherwise the next check would only repeat the baseline case.
  ASSERT_NE(progressive.find("\xFF\xC2"), std::string::npos);
  EXPECT_EQ(HeaderSize(progressive, true), std::make_pair(100.f, 50.f));

  // A scan before any frame header ends the search.
  const std::string scanFirst("\xFF\xD8\xFF\xDA\x00\x04\x00\x00\xFF\xC0\x00\x0B\x08\x00\x32\x00\x64", 17);
  // A frame header does follow the scan marker in these bytes, so a reader that kept looking would
  // return its size instead of zeros.
  EXPECT_EQ(HeaderSize(scanFirst, true), std::make_pair(0.f, 0.f));
  // A JPEG reader fed a PNG, and the other way round.
  EXPECT_EQ(HeaderSize(PngBytes(picture), true), std::make_pair(0.f, 0.f));
  EXPECT_EQ(HeaderSize(JpegBytes(picture), false), std::make_pair(0.f, 0.f));
  // A segment length that does not cover itself.
  EXPECT_EQ(HeaderSize(std::string("\xFF\xD8\xFF\xE0\x00\x01\xFF\xC0\x00\x0B\x08\x00\x32\x00\x64", 15), true),
            std::make_pair(0.f, 0.f));
}

TEST(ImageFile, HeaderReadersRefuseEveryTruncation) {
  // The width, 300, is 0x012C and needs two bytes. A JPEG reader that accepted a header cut just
  // before the last width byte could report 256.
  const TImage picture = MakeImage(300, 200, false, [](int, int) { return 0xFF336699u; });
  const std::string png = PngBytes(picture);
  const std::string jpeg = JpegBytes(picture);
  // The type, width and height take four bytes each, so the size is complete here, before the rest
  // of the chunk and its CRC.
  const size_t pngHeaderEnd = png.find("IHDR") + 12;
  // Two bytes of marker, two of length, one of precision, then two each for height and width make
  // 9.
  const size_t jpegHeaderEnd = jpeg.find("\xFF\xC0") + 9;
  for (size_t n = 0; n < pngHeaderEnd; ++n) {
    EXPECT_EQ(HeaderSize(png.substr(0, n), false), std::make_pair(0.f, 0.f)) << n;
  }
  for (size_t n = 0; n < jpegHeaderEnd; ++n) {
    EXPECT_EQ(HeaderSize(jpeg.substr(0, n), true), std::make_pair(0.f, 0.f)) << n;
  }
  // The shortest sufficient prefix must work, so together with the loops this pins the exact byte
  // where a size becomes readable.
  EXPECT_EQ(HeaderSize(png.substr(0, pngHeaderEnd), false), std::make_pair(300.f, 200.f));
  EXPECT_EQ(HeaderSize(jpeg.substr(0, jpegHeaderEnd), true), std::make_pair(300.f, 200.f));
}

TEST(ImageFile, DecodesByContentWithAlphaKnowledge) {
  // Colours are written as alpha, red, green, blue from the highest byte down. Red 0xE4 is greater
  // than alpha 0x80, so the exact comparison below also shows that colours are not multiplied by
  // alpha.
  const TImage rgba = MakeImage(3, 2, true, [](int x, int y) { return x == 1 && y == 1 ? 0x00000000u : 0x80E4572Eu; });
  const TImage rgb = MakeImage(2, 2, false, [](int x, int) { return x ? 0xFF29A19Cu : 0xFFF3A712u; });

  TImage out;
  ASSERT_TRUE(DecodeImage(Bytes(PngBytes(rgba)), &out));
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_TRUE(out.hasAlpha);
  EXPECT_EQ(out.rgba, rgba.rgba);

  // The same output is reused, so a decode has to replace the earlier size, pixels and alpha flag
  // completely.
  ASSERT_TRUE(DecodeImage(Bytes(PngBytes(rgb)), &out));
  EXPECT_FALSE(out.hasAlpha);
  EXPECT_EQ(out.rgba, rgb.rgba);

  // JPEG is lossy, so a single flat colour is used and each channel may be off by up to 3. Alpha
  // is not stored in the file and must be exactly 0xFF.
  const TImage flat = MakeImage(16, 8, false, [](int, int) { return 0xFF5B3A29u; });
  ASSERT_TRUE(DecodeImage(Bytes(JpegBytes(flat)), &out));
  EXPECT_EQ(out.width, 16);
  EXPECT_EQ(out.height, 8);
  EXPECT_FALSE(out.hasAlpha);
  EXPECT_NEAR(out.rgba[0], 0x5B, 3);
  EXPECT_NEAR(out.rgba[1], 0x3A, 3);
  EXPECT_NEAR(out.rgba[2], 0x29, 3);
  EXPECT_EQ(out.rgba[3], 0xFF);

  // Decoded for upload, blue comes first and red third, from either format.
  ASSERT_TRUE(DecodeImage(Bytes(PngBytes(rgba)), &out, kMaxImageSide, TPixelOrder::kBgra));
  EXPECT_EQ((std::vector<uint8_t>(out.rgba.begin(), out.rgba.begin() + 4)),
            (std::vector<uint8_t>{rgba.rgba[2], rgba.rgba[1], rgba.rgba[0], rgba.rgba[3]}));
  ASSERT_TRUE(DecodeImage(Bytes(JpegBytes(flat)), &out, kMaxImageSide, TPixelOrder::kBgra));
  EXPECT_NEAR(out.rgba[0], 0x29, 3);
  EXPECT_NEAR(out.rgba[2], 0x5B, 3);

  // The name does not matter: a PNG stored as "x.jpg" decodes as PNG.
  testing_support::TempDir dir;
  const auto path = dir.Write("x.jpg", PngBytes(rgba));
  ASSERT_TRUE(DecodeImageFile(path.string(), &out));
  EXPECT_TRUE(out.hasAlpha);
}

TEST(ImageFile, DamagedPicturesFailCleanly) {
  const TImage picture = MakeImage(40, 30, true, [](int x, int y) { return 0xFF000000u | (x * 5 + y); });
  const std::string png = PngBytes(picture);
  const std::string jpeg = JpegBytes(picture);
  TImage out;
  // Half of the file still has a whole header, so this failure has to be noticed while reading the
  // pixel data.
  EXPECT_FALSE(DecodeImage(Bytes(png.substr(0, png.size() / 2)), &out));
  EXPECT_FALSE(DecodeImage(Bytes(jpeg.substr(0, 40)), &out));
  EXPECT_FALSE(DecodeImage(Bytes("not a picture"), &out));
  EXPECT_FALSE(DecodeImage({}, &out));

  testing_support::TempDir dir;
  testing_support::LogCapture log;
  EXPECT_FALSE(DecodeImageFile(dir.Write("bad.png", "\x89PNG\r\n\x1a\n garbage").string(), &out));
  // The log has to name the file, so that a broken picture can be found.
  EXPECT_TRUE(log.Contains("bad.png"));
}

TEST(ImageFile, PicturesTooLargeAreRefusedFromTheirHeader) {
  struct Case {
    uint32_t width, height;
    int maxSide;
  };
  const Case refused[] = {
      {16384, 16384, kMaxImageSide},  // 1 GiB decoded
      {4097, 4096, kMaxImageSide},    // over the pixel budget
      {20000, 1, kMaxImageSide},      // longer than any side allowed
      {64, 64, 32},                   // longer than the device takes
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing_support::LogCapture log;
    TImage out;
    EXPECT_FALSE(DecodeImage(Bytes(PngClaiming(c.width, c.height)), &out, c.maxSide));
    // The file holds data for one pixel only, so decoding would fail in any case. The message is
    // what shows that the claimed size was the reason.
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(out.rgba.empty());
  }
  testing_support::LogCapture log;
  TImage out;
  const TImage square = MakeImage(64, 64, false, [](int, int) { return 0xFF00FF00u; });
  EXPECT_TRUE(DecodeImage(Bytes(PngBytes(square)), &out, 64));
  // A side equal to the limit is accepted and one pixel more is refused, here with a JPEG so that
  // both formats are covered.
  EXPECT_FALSE(DecodeImage(Bytes(JpegBytes(square)), &out, 63));
  // The accepted picture logs no error and the refused one logs exactly one.
  EXPECT_EQ(log.errors().size(), 1u);
}
