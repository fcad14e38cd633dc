/*
 * Checks the in-memory buffer SBinary and the FILE-based read and write functions, first byte by
 * byte and then with short or damaged input. The two store text differently: SBinary writes a
 * 16-bit count that includes the closing NUL, the file functions a 32-bit count and no NUL.
 * SBinary reads from a cursor of its own, so a buffer just written can be read back from its
 * start. After a failed read it stays failed and at its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/binary/binary.h"
#include "engine/binary/file_stream.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

// Copies the whole content from the first byte, wherever the read cursor stands.
std::vector<uint8_t> Bytes(const SBinary& b) { return std::vector<uint8_t>(b.Data(), b.Data() + b.Size()); }

// Writes raw bytes to a file and returns its path.
std::string WriteRaw(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  // Building the string from a range keeps zero bytes, which a C string would end at.
  return dir.Write(name, std::string(bytes.begin(), bytes.end())).string();
}

}  // namespace

// The count takes in the NUL: "ab" is stored with count 3 and fills 2 + 3 = 5 bytes, and the empty
// text still takes three.
TEST(SBinary, BufferTextEncodingRoundTrips) {
  struct Case {
    std::string text;
    std::vector<uint8_t> bytes;
  } cases[] = {{"", {0x01, 0x00, 0x00}}, {"ab", {0x03, 0x00, 'a', 'b', 0x00}}};
  for (const Case& c : cases) {
    SBinary b;
    b.WriteString(c.text);
    EXPECT_EQ(Bytes(b), c.bytes);
    EXPECT_EQ(b.ReadString(), c.text);
    EXPECT_EQ(b.ReadPos(), static_cast<int32_t>(c.bytes.size()));
    EXPECT_TRUE(b.AtEnd());
    EXPECT_FALSE(b.Failed());
  }
  // A count larger than the text: the text ends at its NUL, the cursor passes the count.
  const uint8_t padded[] = {0x05, 0x00, 'h', 'i', 0x00, 'x', 'x', 0x07};
  SBinary p;
  p.Attach(padded, sizeof padded);
  // The cursor moves by the count, not by the text: 2 + 5 = 7, so the next byte read is the 0x07
  // behind the padding.
  EXPECT_EQ(p.ReadString(), "hi");
  EXPECT_EQ(p.ReadByte(), 0x07);
  // A count shorter than the text: the text still runs to its NUL (at the buffer's end
  // when none follows), the cursor passes only the count.
  const uint8_t shortCount[] = {0x02, 0x00, 'a', 'b', 'c', 0x00, 0x02, 0x00, 'd', 'e'};
  SBinary q;
  q.Attach(shortCount, sizeof shortCount);
  EXPECT_EQ(q.ReadString(), "abc");
  EXPECT_EQ(q.ReadPos(), 4);
  // The cursor stopped at 2 + 2 = 4, inside the first text, so the test has to seek to the second
  // count at offset 6. That text has no NUL and ends with the buffer at 10.
  EXPECT_TRUE(q.Seek(6));
  EXPECT_EQ(q.ReadString(), "de");
  EXPECT_TRUE(q.AtEnd());
  EXPECT_FALSE(q.Failed());
}

TEST(SBinary, ValuesAreLittleEndian) {
  SBinary b;
  b.WriteU16(0x1234);
  b.WriteI32(-2);
  b.WriteFloat(1.0f);
  // Low byte first: 0x1234 becomes 34 12, -2 becomes FE FF FF FF, and 1.0f, whose bits are
  // 0x3F800000, becomes 00 00 80 3F.
  EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(b.ReadU16(), 0x1234);
  EXPECT_EQ(b.ReadI32(), -2);
  EXPECT_EQ(b.ReadFloat(), 1.0f);
}

// Mends: a short or damaged file made the reader run past the end of its bytes.
TEST(SBinary, ReadsPastTheEndFailSafely) {
  const uint8_t bytes[] = {0x10, 0x00, 'a', 'b', 0x00};  // text count 16, only 3 bytes follow
  SBinary b;
  b.Attach(bytes, sizeof bytes);
  EXPECT_EQ(b.ReadString(), "");
  EXPECT_TRUE(b.Failed());
  EXPECT_TRUE(b.AtEnd());

  SBinary c;
  // Only three bytes are attached, so after the U16 a U32 lacks three of its four. The failed read
  // also uses up the byte that was left, which is why the ReadByte below gives 0 and not 'a'.
  c.Attach(bytes, 3);
  EXPECT_EQ(c.ReadU16(), 0x10);
  EXPECT_EQ(c.ReadU32(), 0u);  // one byte left
  EXPECT_TRUE(c.Failed());
  EXPECT_EQ(c.ReadByte(), 0);
  EXPECT_FALSE(c.Seek(4));
  EXPECT_FALSE(c.Seek(-1));
}

TEST(SBinary, AttachedBytesAreNeverWrittenOrFreed) {
  std::vector<uint8_t> owner = {1, 2, 3};
  {
    SBinary b;
    b.WriteString("own");  // released by the attach
    b.Attach(owner.data(), 3);
    EXPECT_TRUE(b.IsBorrowed());
    {
      testing_support::LogCapture log;
      // A borrowed buffer refuses to grow and logs one error; its size and the caller's bytes stay
      // as they were.
      EXPECT_FALSE(b.Append("x", 1));
      EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_EQ(b.Size(), 3);
    EXPECT_EQ(b.CopyOut(), owner);
  }
  EXPECT_EQ(owner, (std::vector<uint8_t>{1, 2, 3}));  // ASan would catch a free
}

// The file starts with a 32-bit length that must be covered by the bytes behind it. A length of 8
// with three bytes following is refused, and so is 0xFFFFFFFF, while a length of 0 is a valid
// empty buffer.
TEST(SBinary, FileRoundTripAndDamagedFilesAreRefused) {
  TempDir dir;
  std::string path = (dir.path() / "data.bin").string();
  SBinary out;
  out.WriteString("hello");
  out.WriteU32(42);
  ASSERT_TRUE(out.SaveToFile(path));

  SBinary in;
  ASSERT_TRUE(in.LoadFromFile(path));
  EXPECT_EQ(in.ReadString(), "hello");
  EXPECT_EQ(in.ReadU32(), 42u);
  EXPECT_TRUE(in.AtEnd());

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"short_size.bin", {0x02, 0x00}},
      {"truncated.bin", {0x08, 0x00, 0x00, 0x00, 1, 2, 3}},
      {"huge.bin", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    SBinary b;
    // Two bytes are put in first, so the size check below can tell a load that left the buffer
    // alone from one that cleared it.
    b.WriteU16(7);
    EXPECT_FALSE(b.LoadFromFile(WriteRaw(dir, c.name, c.bytes)));
    EXPECT_EQ(b.Size(), 2);  // unchanged
    EXPECT_FALSE(log.errors().empty());
  }
  SBinary missing;
  EXPECT_FALSE(missing.LoadFromFile((dir.path() / "nothing.bin").string()));

  SBinary empty;
  ASSERT_TRUE(empty.LoadFromFile(WriteRaw(dir, "empty.bin", {0, 0, 0, 0})));
  EXPECT_TRUE(empty.AtEnd());
}

TEST(FileStream, TextsAndValuesRoundTripAndBadLengthsAreRefused) {
  TempDir dir;
  std::string path = (dir.path() / "s.bin").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  EXPECT_TRUE(WriteString(f, "ab"));
  // Wider values are cut to their low bytes: 0x12345 is stored as 45 23 and reads back as 0x2345,
  // and 0x1FF is stored as FF. Each call returns the number of bytes it wrote.
  EXPECT_EQ(WriteInt16(f, 0x12345), 2);
  EXPECT_EQ(WriteInt8(f, 0x1FF), 1);
  EXPECT_EQ(WriteFloat32(f, -0.5f), 4);
  EXPECT_EQ(WriteInt32(f, -7), 4);
  std::fclose(f);
  std::string bytes = testing_support::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\x02\x00\x00\x00" "ab", 6));
  EXPECT_EQ(bytes.substr(6, 3), std::string("\x45\x23\xFF", 3));

  f = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(ReadString(f), "ab");
  EXPECT_EQ(ReadInt16(f), 0x2345);
  // The byte comes back unsigned, as 255 and not -1.
  EXPECT_EQ(ReadInt8(f), 0xFF);
  EXPECT_EQ(ReadFloat32(f), -0.5f);
  EXPECT_EQ(ReadInt32(f), -7);
  EXPECT_EQ(ReadInt32(f), 0);  // short read: zero
  std::fclose(f);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    std::string text;
  } cases[] = {
      {"nul.bin", {3, 0, 0, 0, 'a', 0, 'b'}, true, "a"},
      {"negative.bin", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, false, ""},
      {"absurd.bin", {0x00, 0x00, 0x00, 0x70, 'a'}, false, ""},
      {"longer.bin", {9, 0, 0, 0, 'a', 'b'}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* in = std::fopen(WriteRaw(dir, c.name, c.bytes).c_str(), "rb");
    // The old text makes sure that a refused read empties its output instead of leaving the
    // previous value there.
    std::string text = "stale";
    EXPECT_EQ(ReadString(in, text), c.ok);
    EXPECT_EQ(text, c.text);
    std::fclose(in);
  }
}

// Mends: a text too long for its 16-bit count was read back past its end.
TEST(SBinary, TextTooLongForItsCountIsRefused) {
  testing_support::LogCapture log;
  SBinary b;
  // With its NUL the text needs a count of 65536, one more than 16 bits hold, so nothing is
  // written. The next shorter text needs 65535 and fits.
  EXPECT_FALSE(b.WriteString(std::string(65535, 'a')));
  EXPECT_EQ(b.Size(), 0);
  EXPECT_TRUE(b.Failed());
  EXPECT_EQ(log.errors().size(), 1u);
  SBinary c;
  EXPECT_TRUE(c.WriteString(std::string(65534, 'a')));
  EXPECT_EQ(c.ReadString().size(), 65534u);
}
