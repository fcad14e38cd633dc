/*
 * Checks the writer and reader of .set records: the exact bytes written, and what reading recovers
 * from bytes that are sound, cut, overwritten or misleading. WriteSetRecords gives plain records,
 * while WriteSetFile ends the file with a check record, and what the reader must notice differs
 * with that. The damage tests write a section, change bytes at offsets found by searching for a
 * key, then read into a fresh section and compare. A LogCapture made anew for each case ties
 * logged errors to that case's read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/settings/binary_block.h"
#include "engine/settings/set_file.h"
#include "tests/engine/settings_fixture.h"

using testing_support::LogCapture;

TEST(SetFile, WritesTheFileFormatExampleByteForByte) {
  TSettings::TSection section;
  section.strings["cur_user"] = "default";
  section.ints["fullscreen"] = 1;
  // Pieces holding zero bytes are given their length, since a string built from a bare literal
  // would stop at the first zero.
  std::string expected = std::string("\x01\x0A\x00\x00\x00", 5) + "fullscreen" + std::string("\x01\x00\x00\x00", 4) +
                         std::string("\x03\x08\x00\x00\x00", 5) + "cur_user" + std::string("\x07\x00\x00\x00", 4) +
                         "default";
  // The int record takes 1 + 4 + 10 + 4 = 19 bytes (tag, key length, key, value) and the text
  // record 1 + 4 + 8 + 4 + 7 = 24, its value having a length of its own.
  ASSERT_EQ(expected.size(), 43u);
  EXPECT_EQ(WriteSetRecords(section), expected);
}

TEST(SetFile, GroupsRecordsByTypeThenOrdersKeysByUnsignedBytes) {
  TSettings::TSection section;
  const uint8_t blob[] = {9, 0, 8};
  section.binaries["z"] = MakeBinaryBlock(blob, sizeof blob);
  section.strings["s"] = "";
  section.floats["f"] = 1.5f;
  // The two-byte key starts with 0xC3, which is negative as a signed char: a signed comparison
  // would put it before "A" instead of after "abd".
  for (const char* key : {"abd", "\xC3\xA9", "abcd", "a", "B", "abc", "A"}) section.ints[key] = 7;

  std::string bytes = WriteSetRecords(section);
  std::vector<std::pair<int, std::string>> order;
  size_t pos = 0;
  // Walks the raw bytes without ReadSetRecords, so the order is judged from the file alone.
  while (pos < bytes.size()) {
    int tag = static_cast<uint8_t>(bytes[pos++]);
    uint32_t length;
    std::memcpy(&length, bytes.data() + pos, 4);
    order.emplace_back(tag, bytes.substr(pos + 4, length));
    pos += 4 + length;
    uint32_t valueLength = 4;
    // Texts and blocks carry a length before the value; ints and floats have none and take four
    // bytes.
    if (tag >= 3) std::memcpy(&valueLength, bytes.data() + pos, 4), pos += 4;
    pos += valueLength;
  }
  std::vector<std::pair<int, std::string>> expected = {{1, "A"},   {1, "B"},        {1, "a"}, {1, "abc"}, {1, "abcd"},
                                                       {1, "abd"}, {1, "\xC3\xA9"}, {2, "f"}, {3, "s"},   {4, "z"}};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\x09\x00\x08", 3));

  TSettings::TSection back;
  // There is no check record here, yet the result must be true: plain records count as sound.
  ASSERT_TRUE(ReadSetRecords(bytes, back, "round trip"));
  EXPECT_EQ(back.ints, section.ints);
  EXPECT_EQ(back.floats, section.floats);
  EXPECT_EQ(back.strings, section.strings);
  // Blocks are held through pointers, so the contents are compared and not the maps.
  EXPECT_EQ(BinaryBlockBytes(*back.binaries.at("z")), std::string("\x09\x00\x08", 3));
}

// Mends: one damaged record dropped every intact record after it.
TEST(SetFile, ReaderKeepsWhatIsSoundAndRefusesBadLengths) {
  // sound is both the expected result and whether the log must stay free of errors. An unsound
  // case can still yield records.
  struct Case {
    const char* name;
    std::string bytes;
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> texts;
    bool sound;
    std::map<std::string, std::string> blocks = {};
  };
  const std::string good = IntRecord("a", 5);
  // In the int cut short only the bytes 05 01 are present, and the missing high bytes count as
  // zero: 5 + 1 * 256 = 0x105. Each type has its own map, so the text "a" stands beside the int
  // "a", while a second int "a" is ignored.
  const Case cases[] = {
      {"empty file", "", {}, {}, true},
      {"stray tag bytes are skipped", std::string("\x00\x07", 2) + good, {{"a", 5}}, {}, true},
      {"first record of a key wins", good + IntRecord("a", 9) + TextRecord("a", "t"), {{"a", 5}}, {{"a", "t"}}, true},
      {"text ends at its NUL", TextRecord("k", std::string("ab\0cd", 5)), {}, {{"k", "ab"}}, true},
      {"int cut short keeps the bytes present", "\x01" + Counted("n") + "\x05\x01", {{"n", 0x105}}, {}, false},
      {"negative key length", good + "\x01" + U32(0xFFFFFFFF) + "xyz", {{"a", 5}}, {}, false},
      {"text longer than the file", good + "\x03" + Counted("k") + U32(0x7FFFFFFF) + "ab", {{"a", 5}}, {}, false},
      {"block longer than the file", good + "\x04" + Counted("b") + U32(100) + "xy", {{"a", 5}}, {}, false},
      {"key count cut short", good + std::string("\x03\x02\x00", 3), {{"a", 5}}, {}, false},
      {"a damaged key length costs only its record",
       good + "\x01" + U32(0x40000003) + "key" + U32(7) + IntRecord("b", 6) + TextRecord("t", "x"),
       {{"a", 5}, {"b", 6}},
       {{"t", "x"}},
       false},
      {"a whole record between damage and a cut record",
       good + "\x03" + U32(0x40000001) + "k" + IntRecord("b", 6) + "\x01\x09",
       {{"a", 5}, {"b", 6}},
       {},
       false},
      {"block size cut short keeps the record",
       good + "\x04" + Counted("b") + "\x05",
       {{"a", 5}},
       {},
       false,
       {{"b", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TSettings::TSection section;
    EXPECT_EQ(ReadSetRecords(c.bytes, section, "test.set"), c.sound);
    EXPECT_EQ(section.ints, c.ints);
    EXPECT_EQ(section.strings, c.texts);
    std::map<std::string, std::string> blocks;
    for (const auto& [key, block] : section.binaries) blocks[key] = BinaryBlockBytes(*block);
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(log.errors().empty(), c.sound);
  }
}

// A saved file with damage in the middle and its trailing check record damaged too:
// reading resynchronises on record boundaries and keeps every record the damage left
// whole, before and after it.
TEST(SetFile, ReaderKeepsEveryIntactRecordAroundDamageAndABrokenCheckRecord) {
  TSettings::TSection section;
  section.name = "default";
  for (const char* key : {"cur_user", "user_counter", "created_datafolder", "users", "ann_path"})
    section.strings[key] = std::string(key) + "-value";
  section.ints["fullscreen"] = 1;
  const std::string file = WriteSetFile(section);
  const size_t middle = file.find("created_datafolder") - 5;  // that record's tag byte
  // Searches from the back because the check record is the last one; the 5 steps over its tag byte
  // and four-byte key length.
  const size_t trailer = file.rfind("set_check") - 5;
  // A failed search for the middle key would give a huge offset and stop the test here, before a
  // case writes through it.
  ASSERT_LT(middle, trailer);

  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    std::vector<std::string> lost;
  };
  // The key has 18 bytes. Flipping 0x40 in its length gives 82, which runs past the record's end;
  // adding one gives 19, which takes in the first byte of the value's length. Both must cost this
  // record only.
  const Case cases[] = {
      {"bad tag byte, check record's tag",
       [&](std::string& b) {
         b[middle] = 9;
         b[trailer] = 7;
       },
       {"created_datafolder"}},
      {"bad key length, check record cut",
       [&](std::string& b) {
         b[middle + 1] ^= 0x40;
         b.resize(b.size() - 3);
       },
       {"created_datafolder"}},
      {"key length one longer, check record's length",
       [&](std::string& b) {
         b[middle + 1] += 1;
         b[trailer + 1] ^= 0x10;
       },
       {"created_datafolder"}},
      {"check record's checksum only", [&](std::string& b) { b[b.size() - 1] ^= 1; }, {}},
      {"check record gone", [&](std::string& b) { b.resize(trailer); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = file;
    c.damage(damaged);
    LogCapture log;
    TSettings::TSection read;
    // Even a file that has merely lost its check record must be refused, though plain records
    // written without one read as sound.
    EXPECT_FALSE(ReadSetRecords(damaged, read, "0.set"));
    EXPECT_FALSE(log.errors().empty());
    for (const auto& [key, value] : section.strings) {
      const bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
      if (!lost) {
        EXPECT_EQ(read.strings.count(key) ? read.strings.at(key) : "(absent)", value) << key;
      }
    }
    // The int stands before the texts in the file, so all the damage lies after it. A lost key
    // would give 0 here and fail.
    EXPECT_EQ(read.ints["fullscreen"], 1);
  }
}

// Mends: damage running to the end of a saved file (20 MiB of zero bytes appended, or
// the last records overwritten) lost every record, the intact ones before it too.
TEST(SetFile, ReaderKeepsTheRecordsBeforeDamageThatRunsToTheEnd) {
  TSettings::TSection section;
  section.name = "default";
  // Keys are written in sorted order, which makes "users" the last text and lets the third case
  // remove it without touching the others.
  for (const char* key : {"cur_user", "users", "ann_path", "ann_game_mode"})
    section.strings[key] = std::string(key) + "-v";
  section.ints["fullscreen"] = 1;
  section.floats["musiclevel_ann"] = 0.5f;
  const std::string file = WriteSetFile(section);
  const size_t trailer = file.rfind("set_check") - 5;
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lost;
  };
  // The third case keeps the file up to the tag of "users" and then adds more zeros than the whole
  // file was long, so neither that record nor the check record is left to find.
  const Case cases[] = {
      {"20 MiB of zero bytes appended", file + std::string(20u << 20, '\0'), {}},
      {"the check record and the bytes after it zeroed", file.substr(0, trailer) + std::string(1u << 20, '\0'), {}},
      {"the last text record zeroed and more appended",
       file.substr(0, file.find("users") - 5) + std::string(file.size() + 4096, '\0'),
       {"users"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    TSettings::TSection read;
    EXPECT_FALSE(ReadSetRecords(c.bytes, read, "0.set"));
    EXPECT_FALSE(log.errors().empty());
    EXPECT_EQ(read.ints, section.ints);
    EXPECT_EQ(read.floats, section.floats);
    for (const auto& [key, value] : section.strings) {
      const bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
      // A lost key must be absent, not present with an empty or zeroed value.
      EXPECT_EQ(read.strings.count(key) ? read.strings.at(key) : "(absent)", lost ? "(absent)" : value) << key;
    }
  }
}

// Mends: a record whose bytes the check record found damaged was still read, and the
// game saved the damaged value back over its backup.
TEST(SetFile, ARecordThatFailsItsChecksumIsDroppedUnread) {
  TSettings::TSection section;
  section.name = "ann";
  section.strings["brooklin_joe_values"] = "state=active";
  section.strings["brooklin_joe_values_backup"] = "state=active";
  section.strings["money"] = "1200";
  section.ints["level"] = 3;
  const std::string file = WriteSetFile(section);
  // The lengths are part of the search, so the backup key can't match: its length is 26, not 19.
  // The offset found is that of the key's length, not of the value.
  const size_t value = file.find(Counted("brooklin_joe_values") + Counted("state=active"));
  ASSERT_NE(value, std::string::npos);
  // Steps over the key's four-byte length and its 19 bytes, to value + 23, where the length of the
  // text begins.
  const size_t valueLength = value + 4 + std::strlen("brooklin_joe_values");
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  // Byte 5 of the text is '=' (0x3D), and flipping 0x10 makes it '-' (0x2D). "state-active" still
  // parses as a whole record with correct lengths, so only the checksum can tell it from what was
  // saved.
  const Case cases[] = {
      {"two bits flipped in the value",
       [&](std::string& b) {
         b[valueLength + 4 + 5] ^= 0x10;
         b[valueLength + 4 + 1] ^= 0x01;
       }},
      {"one bit flipped in the value", [&](std::string& b) { b[valueLength + 4 + 5] ^= 0x10; }},
      {"the value's length 0x10000000", [&](std::string& b) { b.replace(valueLength, 4, U32(0x10000000)); }},
      {"the key's length one more", [&](std::string& b) { b[value] += 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = file;
    c.damage(damaged);
    LogCapture log;
    TSettings::TSection read;
    TSetFileCheck check;
    EXPECT_FALSE(ReadSetRecords(damaged, read, "1.set", &check));
    EXPECT_TRUE(log.Contains("dropped"));
    // The damaged value must be gone altogether, because a caller could not tell it from a saved
    // one. The backup next to it has to survive, as the store falls back on it.
    EXPECT_EQ(read.strings.count("brooklin_joe_values"), 0u);
    EXPECT_EQ(read.strings["brooklin_joe_values_backup"], "state=active");
    EXPECT_EQ(read.strings["money"], "1200");
    EXPECT_EQ(read.ints["level"], 3);
    EXPECT_EQ(check.owner, "ann");
  }
}

// Mends: random bytes over the check record at the end of a file (and the tail of the
// last record before it, whose lengths stayed whole) left the damage unplaced, and the
// last record was kept with its damaged tail, to be saved again over its backup.
TEST(SetFile, RandomDamageOverTheCheckRecordLetsNoDamagedValueThrough) {
  TSettings::TSection section;
  section.name = "ann";
  for (int n = 0; n < 40; ++n) section.strings["quest_" + std::to_string(n)] = std::string(50, 'a' + n % 26);
  section.ints["coins"] = 1383;
  std::string block(3000, '\0');
  // The bytes run from 1 to 250 and start over, so the block holds no zero byte.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(1 + i % 250);
  section.binaries["zz_save"] = MakeBinaryBlock(block.data(), static_cast<uint32_t>(block.size()));
  const std::string file = WriteSetFile(section);
  const size_t trailer = file.rfind("set_check") - 5;
  // The damage runs from here to the end of the file. The block is the last record before the
  // check record, so starting 100 bytes back stays inside its 3000 bytes and leaves its lengths
  // whole, one byte back reaches only its final byte, and 30 bytes on spares every saved value.
  for (const size_t damageFrom : {trailer - 100, trailer - 1, trailer + 30}) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
      SCOPED_TRACE(testing::Message() << "damage from " << damageFrom << ", seed " << seed);
      std::string damaged = file;
      // Seeding anew for each case lets a failing seed be repeated by itself.
      std::srand(seed);
      for (size_t i = damageFrom; i < damaged.size(); ++i) damaged[i] = static_cast<char>(std::rand());
      LogCapture log;
      TSettings::TSection read;
      TSetFileCheck check;
      EXPECT_FALSE(ReadSetRecords(damaged, read, "1.set", &check));
      EXPECT_TRUE(check.valuesChecked) << "the damage is placed";
      // at() throws for a key that was never saved, so a record made up from random bytes fails
      // the test too.
      for (const auto& [key, value] : read.strings) EXPECT_EQ(value, section.strings.at(key)) << key;
      EXPECT_EQ(read.strings.size(), section.strings.size()) << "every record the damage missed is kept";
      EXPECT_EQ(read.ints, section.ints);
      // The block may be kept or dropped, but if kept it must match byte for byte.
      if (read.binaries.count("zz_save")) {
        EXPECT_TRUE(BinaryBlockBytes(*read.binaries.at("zz_save")) == block) << "a record the damage reached";
      }
      // From two of the three starting points the check record is random from its first byte, so
      // the owner has to be found elsewhere in the file.
      EXPECT_EQ(check.owner, "ann");
    }
  }
}

// Mends: a file the game had written whole was read back as damaged when the bytes of a
// value (or of the check record's own table, as in a large file) looked like whole
// records: they were taken for records a damaged count had swallowed, skipped as damage,
// and read as values of made-up keys.
TEST(SetFile, AFileTheGameWroteReadsBackWholeWhateverItsValuesHold) {
  // The inner file has another owner, "bob", so the owner check below would show if its records
  // were taken for those of the outer file.
  TSettings::TSection inner;
  inner.name = "bob";
  inner.ints["coins"] = 3;
  inner.strings["met_uncle"] = "yes";
  // Two whole records of 16 and 21 bytes, which would parse if the reader ever started inside the
  // value.
  const std::string records = IntRecord("made_up", 1) + IntRecord("also_made_up", 2);
  struct Case {
    const char* name;
    std::function<void(TSettings::TSection&)> fill;
  };
  const Case cases[] = {
      {"the last block ends with two records",
       [&](TSettings::TSection& s) {
         s.binaries["zz_block"] = MakeBinaryBlock(records.data(), static_cast<uint32_t>(records.size()));
       }},
      {"the last text ends with two records", [&](TSettings::TSection& s) { s.strings["zz_text"] = "x" + records; }},
      {"a text holds a whole saved file", [&](TSettings::TSection& s) { s.strings["zz_copy"] = WriteSetFile(inner); }},
      {"a block holds a whole saved file",
       [&](TSettings::TSection& s) {
         const std::string copy = WriteSetFile(inner);
         s.binaries["zz_copy"] = MakeBinaryBlock(copy.data(), static_cast<uint32_t>(copy.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSettings::TSection section;
    section.name = "ann";
    section.strings["money"] = "1200";
    c.fill(section);
    const std::string file = WriteSetFile(section);
    LogCapture log;
    TSettings::TSection read;
    TSetFileCheck check;
    EXPECT_TRUE(ReadSetRecords(file, read, "1.set", &check));
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_TRUE(check.valuesChecked);
    EXPECT_EQ(check.owner, "ann");
    // A text reads back up to its first NUL byte; nothing else is changed or added.
    for (auto& [key, text] : section.strings) text = text.substr(0, text.find('\0'));
    // Comparing the written bytes covers all four types at once, with blocks by content, and shows
    // any added key.
    EXPECT_EQ(WriteSetRecords(read), WriteSetRecords(section));
  }
}

// Mends: a file of plain records (no check records, as older saves are) lost a whole
// record that parsed whole when the bytes of its value looked like a longer run of
// records: it was taken for a damaged count that had swallowed them, and skipped.
TEST(SetFile, APlainRecordFileReadsBackEveryRecordThatParsesWhole) {
  TSettings::TSection inner;
  inner.name = "bob";
  inner.ints["coins"] = 3;
  const std::string records = IntRecord("made_up", 1) + IntRecord("also_made_up", 2);
  const std::string saved = WriteSetFile(inner);
  struct Case {
    const char* name;
    std::function<void(TSettings::TSection&)> fill;
  };
  // '_' sorts before 'o', so m_text is written ahead of "money" and "zebra", while the zz_ keys
  // come after both. The misleading value is thus tried with sound records behind it and at the
  // very end of the file.
  const Case cases[] = {
      {"a text ends with two records", [&](TSettings::TSection& s) { s.strings["zz_text"] = "x" + records; }},
      {"a block ends with two records",
       [&](TSettings::TSection& s) {
         s.binaries["zz_block"] = MakeBinaryBlock(records.data(), static_cast<uint32_t>(records.size()));
       }},
      {"a text in the middle holds records", [&](TSettings::TSection& s) { s.strings["m_text"] = records + records; }},
      {"the last text holds a whole saved file", [&](TSettings::TSection& s) { s.strings["zz_copy"] = saved; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSettings::TSection section;
    section.strings["money"] = "1200";
    section.strings["zebra"] = "last";
    c.fill(section);
    // Without a check record the reader has only tags and lengths to go by, so a length that fits
    // must win over records seen inside the value.
    const std::string file = WriteSetRecords(section);
    LogCapture log;
    TSettings::TSection read;
    EXPECT_TRUE(ReadSetRecords(file, read, "1.set"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // "x" followed by the records reads back as just three bytes, "x", 0x01 and 0x07, because the
    // next byte of the key length is zero. A text without a zero byte, such as "1200", stays
    // whole.
    for (auto& [key, text] : section.strings) text = text.substr(0, text.find('\0'));
    EXPECT_EQ(WriteSetRecords(read), WriteSetRecords(section));
  }
}
