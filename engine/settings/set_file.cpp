#include "engine/settings/set_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/settings/binary_block.h"
#include "engine/util/string_util.h"
#include "platform/runtime/log.h"

namespace {

enum : uint8_t { kTagInt = 1, kTagFloat = 2, kTagText = 3, kTagBinary = 4 };

const char* const kCheckKey = "set_check";
const char* const kOwnerKey = "set_owner";
constexpr size_t kCheckValueSize = 8;

uint32_t Crc32(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> entries{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (char byte : bytes) crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

uint32_t GetU32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return value;
}

void PutU32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutText(std::string& out, std::string_view text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : mBytes(bytes) {}

  bool AtEnd() const { return mPos >= mBytes.size(); }
  uint8_t Byte() { return static_cast<uint8_t>(mBytes[mPos++]); }

  // Four bytes, little-endian; bytes missing at the end of the file count as zero.
  uint32_t U32(bool* complete) {
    uint32_t value = 0;
    size_t count = std::min<size_t>(4, mBytes.size() - mPos);
    for (size_t i = 0; i < count; ++i) value |= uint32_t(uint8_t(mBytes[mPos + i])) << (8 * i);
    mPos += count;
    *complete = count == 4;
    return value;
  }

  // A counted block; false when its count is cut short or exceeds what is left.
  bool Block(std::string_view* block) {
    bool complete = false;
    uint32_t count = U32(&complete);
    if (!complete || count > mBytes.size() - mPos) return false;
    *block = mBytes.substr(mPos, count);
    mPos += count;
    return true;
  }

  // A binary block: a size cut off by the end of the file leaves an empty block (the
  // data bytes present), with *complete false; a size beyond what is left is damage.
  bool SizedBlock(std::string_view* block, bool* complete) {
    size_t start = mPos;
    U32(complete);
    if (!*complete) {
      *block = std::string_view();
      return true;
    }
    mPos = start;
    return Block(block);
  }

  // A counted text, which ends at its first NUL.
  bool Text(std::string* text) {
    std::string_view block;
    if (!Block(&block)) return false;
    *text = std::string(block.substr(0, block.find('\0')));
    return true;
  }

  size_t Position() const { return mPos; }
  void Seek(size_t position) { mPos = position; }

 private:
  std::string_view mBytes;
  size_t mPos = 0;
};

// Where the record at `start` ends, as the writer makes records (a known tag, every
// count and number complete), or npos when no such record starts there.
size_t RecordEnd(std::string_view bytes, size_t start) {
  RecordReader reader(bytes);
  reader.Seek(start);
  uint8_t tag = reader.Byte();
  if (tag < kTagInt || tag > kTagBinary) return std::string_view::npos;
  std::string_view key, value;
  if (!reader.Block(&key)) return std::string_view::npos;
  bool complete = true;
  if (tag == kTagInt || tag == kTagFloat)
    reader.U32(&complete);
  else
    complete = reader.Block(&value);
  return complete ? reader.Position() : std::string_view::npos;
}

std::string CheckKeyField() { return std::string("\x09\x00\x00\x00", 4) + kCheckKey; }

// The trailing check record's tag and key; its block size and value follow.
std::string TrailerHead() { return "\x04" + CheckKeyField(); }
constexpr size_t kTrailerHeadSize = 1 + 4 + 9;

// Where a check record starting at `at` ends, or npos when none starts there.
size_t TrailerEnd(std::string_view bytes, size_t at) {
  const std::string head = TrailerHead();
  if (at + kTrailerHeadSize + 4 > bytes.size() || bytes.substr(at, head.size()) != head) return std::string_view::npos;
  const uint64_t end = uint64_t(at) + kTrailerHeadSize + 4 + GetU32(bytes, at + kTrailerHeadSize);
  return end <= bytes.size() ? static_cast<size_t>(end) : std::string_view::npos;
}

bool IsTrailerAt(std::string_view bytes, size_t at) { return TrailerEnd(bytes, at) == bytes.size(); }

// True when the check record at `at` gives its own start as the count of the bytes
// before it, as every check record the writer makes does. A text or block that holds a
// whole saved file carries that file's check record, whose count is of the bytes before
// it in the inner file: it never gives its start in the outer one.
bool CountsItsOwnStart(std::string_view bytes, size_t at) {
  return at + kTrailerHeadSize + 8 <= bytes.size() && GetU32(bytes, at + kTrailerHeadSize + 4) == at;
}

// True when the file begins with the int "set_check" = 1 that the writer puts first.
bool StartsWithSeal(std::string_view bytes) {
  const std::string seal = "\x01" + CheckKeyField();
  return bytes.substr(0, seal.size()) == seal;
}

// The start of the last record that looks like the trailing check record, or npos.
size_t FindTrailer(std::string_view bytes) {
  const std::string head = TrailerHead();
  for (size_t at = bytes.rfind(head); at != std::string_view::npos;
       at = at ? bytes.rfind(head, at - 1) : std::string_view::npos)
    if (TrailerEnd(bytes, at) != std::string_view::npos) return at;
  return std::string_view::npos;
}

// True when the file looks written with check records: its first or its last record is
// one. Such a file holds nothing but records and ends with the check record.
bool HasCheckRecords(std::string_view bytes) {
  if (StartsWithSeal(bytes)) return true;
  const size_t trailer = FindTrailer(bytes);
  return trailer != std::string_view::npos && IsTrailerAt(bytes, trailer) && CountsItsOwnStart(bytes, trailer);
}

// True for an older check value (two numbers) and for a table whose own checksum holds.
// The table: the count of the bytes before the check record and their CRC-32; then, for
// every record before it, its start and the CRC-32 of its bytes; last, the CRC-32 of
// the table.
bool IsCheckValueWhole(std::string_view value) {
  if (value.size() == kCheckValueSize) return true;
  return value.size() >= 12 && (value.size() - 12) % 8 == 0 &&
         GetU32(value, value.size() - 4) == Crc32(value.substr(0, value.size() - 4));
}

// The trailing check record of a file, as far as damage lets it be found.
struct TCheckRecordSpot {
  size_t at = std::string_view::npos;  // its first byte
  size_t end = 0;                      // the end of its value
  std::string_view value;
  bool asWritten = false;  // tag, key and size as the writer makes them, and it ends the file
};

// The check record is found by its tag and key, or, where damage hit them, by what is
// left of them together with its first number, which is its own start. Its size is
// taken as it stands unless the value it gives is damaged while the file goes on.
TCheckRecordSpot FindCheckRecord(std::string_view bytes) {
  const std::string head = TrailerHead();
  const std::string patterns[] = {head, head.substr(0, 5), head.substr(1), std::string(kCheckKey)};
  const size_t offsets[] = {0, 0, 1, 5};
  TCheckRecordSpot spot;
  // A file of plain records has no check record: one that does not count its own start
  // is taken for the file's only when the file begins as the writer begins it.
  const bool sealed = StartsWithSeal(bytes);
  for (size_t n = 0; n < 4; ++n) {
    for (size_t found = bytes.rfind(patterns[n]); found != std::string_view::npos && found >= offsets[n];
         found = found ? bytes.rfind(patterns[n], found - 1) : std::string_view::npos) {
      const size_t at = found - offsets[n];
      if (spot.at != std::string_view::npos && at <= spot.at) break;
      if (at + kTrailerHeadSize + 4 > bytes.size()) continue;
      const bool exact = bytes.compare(at, head.size(), head) == 0;
      const uint64_t declaredEnd = uint64_t(at) + kTrailerHeadSize + 4 + GetU32(bytes, at + kTrailerHeadSize);
      const bool startsItself = CountsItsOwnStart(bytes, at);
      if (!startsItself && !(sealed && exact && declaredEnd == bytes.size())) continue;
      const size_t valueStart = at + kTrailerHeadSize + 4;
      spot.at = at;
      spot.end = bytes.size();
      if (declaredEnd <= bytes.size() &&
          (declaredEnd == bytes.size() || IsCheckValueWhole(bytes.substr(valueStart, declaredEnd - valueStart))))
        spot.end = static_cast<size_t>(declaredEnd);
      spot.value = bytes.substr(valueStart, spot.end - valueStart);
      spot.asWritten = exact && declaredEnd == bytes.size();
      break;
    }
  }
  return spot;
}

// How many whole records follow one another without a gap from a position (0 where none
// starts). In a file with check records only the check record ends the file: another
// record that runs to its end (a damaged count that swallowed the rest) counts for
// nothing. Kept only for the positions where a record starts, so that it costs memory
// by the records of a file rather than by its bytes.
class TRecordReach {
 public:
  TRecordReach(std::string_view bytes, bool endsWithCheck) {
    const size_t size = bytes.size();
    for (size_t p = size; p-- > 0;) {
      const size_t end = RecordEnd(bytes, p);
      const bool whole = end != std::string_view::npos && (end < size || !endsWithCheck || IsTrailerAt(bytes, p));
      if (whole) mStarts.push_back({p, 1 + At(end)});
    }
    std::reverse(mStarts.begin(), mStarts.end());
    mSorted = true;
  }

  size_t At(size_t position) const {
    auto found = Find(position);
    return found != mStarts.end() && found->position == position ? found->reach : 0;
  }

  // A record that parses but whose bytes hold the start of a run of more whole records
  // than its own run (a damaged count that swallowed records after it) is no record:
  // the position of the longest such run, else npos.
  size_t SwallowedRunStart(size_t start, size_t end) const {
    size_t best = std::string_view::npos;
    size_t bestReach = At(start);
    for (auto it = Find(start + 1); it != mStarts.end() && it->position < end; ++it) {
      if (it->reach > bestReach) {
        bestReach = it->reach;
        best = it->position;
      }
    }
    return best;
  }

 private:
  struct TStart {
    size_t position;
    size_t reach;
  };

  // The start at position, or the first after it. While the list is built it runs
  // backwards (the positions falling); it is turned round once it is whole.
  std::vector<TStart>::const_iterator Find(size_t position) const {
    if (!mSorted) {
      auto found = std::lower_bound(mStarts.begin(), mStarts.end(), position,
                                    [](const TStart& s, size_t p) { return s.position > p; });
      return found != mStarts.end() && found->position == position ? found : mStarts.end();
    }
    return std::lower_bound(mStarts.begin(), mStarts.end(), position,
                            [](const TStart& s, size_t p) { return s.position < p; });
  }

  std::vector<TStart> mStarts;
  bool mSorted = false;
};

// Where reading goes on after damage at `from`: the first later position where a whole
// record starts (the size of the file when there is none).
size_t NextRecordStart(std::string_view bytes, size_t from) {
  for (size_t p = from; p < bytes.size(); ++p)
    if (RecordEnd(bytes, p) != std::string_view::npos) return p;
  return bytes.size();
}

}  // namespace

bool IsSetFileTooLong(const std::string& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size > kMaxSetFileBytes;
}

std::string WriteSetRecords(const TSettings::TSection& section) {
  size_t total = 0;
  for (const auto& [key, value] : section.ints) total += 9 + key.size();
  for (const auto& [key, value] : section.floats) total += 9 + key.size();
  for (const auto& [key, value] : section.strings) total += 9 + key.size() + value.size();
  for (const auto& [key, value] : section.binaries) total += 9 + key.size() + static_cast<size_t>(value->Size());
  std::string out;
  out.reserve(total);
  for (const auto& [key, value] : section.ints) {
    out.push_back(kTagInt);
    PutText(out, key);
    PutU32(out, static_cast<uint32_t>(value));
  }
  for (const auto& [key, value] : section.floats) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    out.push_back(kTagFloat);
    PutText(out, key);
    PutU32(out, bits);
  }
  for (const auto& [key, value] : section.strings) {
    out.push_back(kTagText);
    PutText(out, key);
    PutText(out, value);
  }
  for (const auto& [key, value] : section.binaries) {
    out.push_back(kTagBinary);
    PutText(out, key);
    PutText(out, BinaryBlockBytes(*value));
  }
  return out;
}

namespace {

// The check table of the records in `records` up to `end`: the count of those bytes and
// their CRC-32 (wholeCrc), each record's start and the CRC-32 of its bytes (but the
// record at `unchecked`, whose entry holds 0), and the CRC-32 of the table.
std::string CheckTable(std::string_view records, size_t end, uint32_t wholeCrc, size_t unchecked) {
  std::string table;
  PutU32(table, static_cast<uint32_t>(end));
  PutU32(table, wholeCrc);
  for (size_t start = 0; start < end;) {
    const size_t next = RecordEnd(records, start);
    PutU32(table, static_cast<uint32_t>(start));
    PutU32(table, start == unchecked ? 0 : Crc32(records.substr(start, next - start)));
    start = next;
  }
  PutU32(table, Crc32(table));
  return table;
}

void PutCheckRecord(std::string& out, std::string_view table) {
  out.push_back(kTagBinary);
  PutText(out, kCheckKey);
  PutText(out, table);
}

}  // namespace

std::string WriteSetFile(const TSettings::TSection& section) {
  std::string out;
  out.push_back(kTagInt);
  PutText(out, kCheckKey);
  PutU32(out, 1);
  std::string body;
  if (section.name != "default") {
    body.push_back(kTagText);
    PutText(body, kOwnerKey);
    PutText(body, section.name);
  }
  body += WriteSetRecords(section);
  size_t bodyRecords = 0;
  for (size_t at = 0; at < body.size(); at = RecordEnd(body, at)) ++bodyRecords;
  // The copy of the check table at the start: damage over the one at the end (the part
  // of a file a cut-off write or a zeroed tail hits) then still leaves a table that vouches
  // for each record, so that no value whose bytes the damage reached is taken as whole.
  // It cannot check its own bytes nor the whole file's, which hold it.
  const size_t headAt = out.size();
  const size_t listed = 2 + bodyRecords;  // the first record, the copy, the body's records
  const size_t headValue = 8 + 8 * listed + 4;
  PutCheckRecord(out, std::string(headValue, '\0'));
  out += body;
  const std::string head = CheckTable(out, out.size(), 0, headAt);
  out.replace(headAt + kTrailerHeadSize + 4, headValue, head);
  PutCheckRecord(out, CheckTable(out, out.size(), Crc32(out), std::string_view::npos));
  return out;
}

namespace {

// The value a record read in order stored last, and where that record ends.
struct TLastStored {
  uint8_t tag = 0;
  std::string key;
  size_t end = std::string_view::npos;
};

// Takes the last stored value back out when damage follows its record at once and the
// damaged bytes go on a run of one byte value that reaches back into the record's own
// last byte (zeroed or erased blocks): the damage may have begun inside it, and a value
// whose bytes no check covers is not taken as whole. The record is dropped for that.
void DropValueDamageMayHaveReached(std::string_view bytes, size_t damageStart, TLastStored& last,
                                   TSettings::TSection& section, const std::string& fileName) {
  if (last.end != damageStart || damageStart == 0 || bytes[damageStart - 1] != bytes[damageStart]) return;
  switch (last.tag) {
    case kTagInt: section.ints.erase(last.key); break;
    case kTagFloat: section.floats.erase(last.key); break;
    case kTagText: section.strings.erase(last.key); break;
    default: section.binaries.erase(last.key); break;
  }
  LogError("%s: the record of %s ends where damage begins and may hold part of it; it is dropped", fileName.c_str(),
           last.key.c_str());
  last = TLastStored();
}

// Reads records in order, resynchronising after damage: for files whose damage the
// check record cannot place.
bool ReadRecordsInOrder(std::string_view bytes, TSettings::TSection& section, const std::string& fileName,
                        TSetFileCheck* check) {
  RecordReader reader(bytes);
  size_t strayBytes = 0;
  bool cutShort = false;
  bool damaged = false;
  bool sealed = false;
  bool checkRecordFound = false;
  bool checkMatches = false;
  const bool strict = HasCheckRecords(bytes);
  // Reading resynchronises on record boundaries: after damage it goes on at the next
  // whole record. In a file with check records, where only damage can make a record
  // swallow others, a record that holds the start of a longer run of whole records is
  // skipped to that run, so every intact record around the damage is kept. A file of
  // plain records keeps every record that parses whole: guessing there dropped sound
  // records whose values looked like records.
  std::optional<TRecordReach> reach;
  if (strict) reach.emplace(bytes, true);
  TLastStored last;
  auto stored = [&](bool inserted, uint8_t tag, const std::string& key) {
    if (inserted) last = {tag, key, reader.Position()};
  };
  while (!reader.AtEnd()) {
    size_t recordStart = reader.Position();
    const size_t end = RecordEnd(bytes, recordStart);
    if (reach && end != std::string_view::npos) {
      const size_t run = reach->SwallowedRunStart(recordStart, end);
      if (run != std::string_view::npos) {
        damaged = true;
        LogError("%s: damaged bytes %zu to %zu are skipped", fileName.c_str(), recordStart, run);
        reader.Seek(run);
        continue;
      }
    }
    uint8_t tag = reader.Byte();
    if (tag < kTagInt || tag > kTagBinary) {
      if (!strict) {
        ++strayBytes;
        continue;
      }
      // A file with check records holds nothing but records: this one's tag is damaged.
      damaged = true;
      DropValueDamageMayHaveReached(bytes, recordStart, last, section, fileName);
      const size_t resume = NextRecordStart(bytes, recordStart + 1);
      LogError("%s: damaged record at byte %zu; %s", fileName.c_str(), recordStart,
               resume >= bytes.size() ? "no whole record follows"
                                      : FormatString("reading goes on at byte %zu", resume).c_str());
      reader.Seek(resume);
      continue;
    }
    std::string key;
    bool complete = true;
    bool sound = reader.Text(&key);
    if (sound && key == kCheckKey && (tag == kTagInt || tag == kTagBinary)) {
      // The check records hold no value of the section; anywhere but at the start and
      // the end of the file they are stale copies and mean nothing.
      if (tag == kTagInt) {
        reader.U32(&complete);
        if (recordStart == 0) sealed = complete;
      } else {
        std::string_view block;
        sound = reader.SizedBlock(&block, &complete);
        if (sound && complete && reader.AtEnd()) {
          checkRecordFound = true;
          checkMatches = IsCheckValueWhole(block) && GetU32(block, 0) == recordStart &&
                         GetU32(block, 4) == Crc32(bytes.substr(0, recordStart));
        }
      }
    } else if (sound && key == kOwnerKey && tag == kTagText) {
      std::string owner;
      sound = reader.Text(&owner);
      // The store's own owner record comes first; a later one is no owner.
      if (sound && check && check->owner.empty()) check->owner = owner;
    } else if (sound && tag == kTagInt) {
      uint32_t value = reader.U32(&complete);
      stored(section.ints.emplace(key, static_cast<int32_t>(value)).second, tag, key);
    } else if (sound && tag == kTagFloat) {
      uint32_t bits = reader.U32(&complete);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      stored(section.floats.emplace(key, value).second, tag, key);
    } else if (sound && tag == kTagText) {
      std::string value;
      sound = reader.Text(&value);
      if (sound) stored(section.strings.emplace(key, std::move(value)).second, tag, key);
    } else if (sound && tag == kTagBinary) {
      std::string_view block;
      sound = reader.SizedBlock(&block, &complete);
      if (sound && !section.binaries.count(key))
        stored(section.binaries.emplace(key, MakeBinaryBlock(block.data(), static_cast<uint32_t>(block.size()))).second,
               tag, key);
    }
    if (!sound) {
      damaged = true;
      size_t resume = NextRecordStart(bytes, recordStart + 1);
      if (resume >= bytes.size()) {
        LogError("%s: damaged record at byte %zu; the rest of the file is ignored", fileName.c_str(), recordStart);
        return false;
      }
      LogError("%s: damaged record at byte %zu; reading goes on at byte %zu", fileName.c_str(), recordStart, resume);
      reader.Seek(resume);
      continue;
    }
    // A number cut off by the end of the file is kept with its missing high bytes zero.
    if (!complete) cutShort = true;
    if (check) ++check->records;
  }
  if (strayBytes) LogWarning("%s: skipped %zu stray bytes", fileName.c_str(), strayBytes);
  if (cutShort) {
    LogError("%s: the last record is cut short", fileName.c_str());
    return false;
  }
  if (damaged) return false;
  if (checkRecordFound && !checkMatches) {
    LogError("%s: the check record does not match the bytes before it; the file is damaged", fileName.c_str());
    return false;
  }
  if (sealed && !checkRecordFound) {
    LogError("%s: the check record at its end is missing; the file was cut short or damaged", fileName.c_str());
    return false;
  }
  return true;
}

// Stores the whole record at start (RecordEnd found it whole). The check records hold no
// value of the section; the first owner record names the file's profile.
void StoreWholeRecord(std::string_view bytes, size_t start, TSettings::TSection& section, TSetFileCheck* check) {
  RecordReader reader(bytes);
  reader.Seek(start);
  const uint8_t tag = reader.Byte();
  std::string key;
  reader.Text(&key);
  bool complete = true;
  if (check) ++check->records;
  if (key == kCheckKey && (tag == kTagInt || tag == kTagBinary)) return;
  if (tag == kTagInt) {
    section.ints.emplace(std::move(key), static_cast<int32_t>(reader.U32(&complete)));
  } else if (tag == kTagFloat) {
    const uint32_t bits = reader.U32(&complete);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    section.floats.emplace(std::move(key), value);
  } else if (tag == kTagText) {
    std::string value;
    reader.Text(&value);
    if (key != kOwnerKey)
      section.strings.emplace(std::move(key), std::move(value));
    else if (check && check->owner.empty())
      check->owner = std::move(value);
  } else {
    std::string_view block;
    reader.Block(&block);
    if (!section.binaries.count(key))
      section.binaries.emplace(std::move(key), MakeBinaryBlock(block.data(), static_cast<uint32_t>(block.size())));
  }
}

// True when the bytes up to end are whole records, one after the other.
bool AreWholeRecords(std::string_view bytes, size_t end) {
  const std::string_view records = bytes.substr(0, end);
  for (size_t at = 0; at < end;) {
    at = RecordEnd(records, at);
    if (at == std::string_view::npos) return false;
  }
  return true;
}

// The records before the check record, read one after the other: the check record's
// count and checksum of these bytes matched, so they are as the game saved them. No
// guess about damage is made here: a value whose bytes look like records is a value.
void ReadSavedRecords(std::string_view bytes, size_t end, TSettings::TSection& section, TSetFileCheck* check) {
  const std::string_view records = bytes.substr(0, end);
  for (size_t at = 0; at < end; at = RecordEnd(records, at)) StoreWholeRecord(records, at, section, check);
}

// The records a check table lists: their starts and checksums, and their checksums by
// length. A record's length is the distance from its listed start to the next one (for
// the last, to the count of bytes the table covers), so a record is found by its length
// only while its entry and the next one are whole, and by its start wherever it has not
// moved: an entry the damage hit costs only its record unless that record moved too.
class TListedChecks {
 public:
  explicit TListedChecks(std::string_view table) {
    const size_t listed = (table.size() - 8) / 8;
    for (size_t n = 0; n < listed; ++n) {
      const uint32_t start = GetU32(table, 8 + 8 * n);
      const uint32_t end = n + 1 < listed ? GetU32(table, 16 + 8 * n) : GetU32(table, 0);
      const uint32_t crc = GetU32(table, 12 + 8 * n);
      starts_.insert(start);
      startsAndChecks_.insert(uint64_t(start) << 32 | crc);
      if (end > start) checksByLength_[end - start].insert(crc);
    }
  }

  // True when the record at `at` is one the table lists, at its listed start or moved.
  bool Holds(size_t at, std::string_view record) const {
    const bool listedStart = starts_.count(static_cast<uint32_t>(at));
    auto ofLength = checksByLength_.find(static_cast<uint32_t>(record.size()));
    if (!listedStart && ofLength == checksByLength_.end()) return false;
    const uint32_t crc = Crc32(record);
    return (listedStart && startsAndChecks_.count(uint64_t(at) << 32 | crc)) ||
           (ofLength != checksByLength_.end() && ofLength->second.count(crc));
  }

 private:
  std::unordered_set<uint32_t> starts_;
  std::unordered_set<uint64_t> startsAndChecks_;
  std::unordered_map<uint32_t, std::unordered_set<uint32_t>> checksByLength_;
};

// A damaged file whose check record lists the start and checksum of every record: every
// whole record whose length and checksum are listed is read, wherever it now lies (a
// record duplicated, moved or shifted by bytes before it is still the record the game
// saved). Every other byte is dropped unread: the damage costs only the records it hit,
// or whose entry in the list it hit. False when the list vouches for no record.
bool ReadListedRecords(std::string_view records, std::string_view table, TSettings::TSection& section,
                       const std::string& fileName, TSetFileCheck* check) {
  if (table.size() < 16) return false;
  const TListedChecks checks(table);
  size_t next = 0;  // where the record after the last one read ends
  size_t kept = 0;
  for (size_t at = 0; at < records.size();) {
    const size_t end = RecordEnd(records, at);
    if (end == std::string_view::npos || !checks.Holds(at, records.substr(at, end - at))) {
      ++at;
      continue;
    }
    if (at > next)
      LogError("%s: bytes %zu to %zu match no listed checksum and are dropped", fileName.c_str(), next, at);
    StoreWholeRecord(records, at, section, check);
    next = at = end;
    ++kept;
  }
  if (kept == 0) return false;
  if (next < records.size())
    LogError("%s: bytes %zu to %zu match no listed checksum and are dropped", fileName.c_str(), next, records.size());
  return true;
}

// The copy of the check table that a file begins with, right after its first record,
// when it is there and its own checksum holds; else empty. Files of older releases have
// none.
std::string_view HeadCheckTable(std::string_view bytes) {
  const size_t at = kTrailerHeadSize + 4;  // after the int "set_check" = 1
  const std::string head = TrailerHead();
  if (bytes.size() < at + kTrailerHeadSize + 4 || bytes.compare(at, head.size(), head) != 0) return {};
  const size_t valueAt = at + kTrailerHeadSize + 4;
  const uint32_t size = GetU32(bytes, at + kTrailerHeadSize);
  if (size > bytes.size() - valueAt) return {};
  const std::string_view table = bytes.substr(valueAt, size);
  return table.size() > kCheckValueSize && IsCheckValueWhole(table) ? table : std::string_view();
}

// A damaged file read by the first of its check tables that vouches for a record: the one
// at its end when its own checksum holds, else the copy at its start, else what is left
// of the one at its end (an entry the damage hit costs only its record). False when none
// does: the damage cannot be placed.
bool ReadByCheckTables(std::string_view bytes, const TCheckRecordSpot& spot, TSettings::TSection& section,
                       const std::string& fileName, TSetFileCheck* check) {
  const std::string_view records = bytes.substr(0, spot.at);
  const std::string_view tail = spot.at == std::string_view::npos ? std::string_view() : spot.value;
  const std::string_view head = HeadCheckTable(bytes);
  const bool tailWhole = tail.size() > kCheckValueSize && IsCheckValueWhole(tail);
  for (std::string_view table : {tailWhole ? tail : std::string_view(), head, tail}) {
    if (table.size() <= kCheckValueSize) continue;
    if (table.data() == head.data() && !tailWhole)
      LogError("%s: the check record at its end is damaged or gone; the copy at its start is used", fileName.c_str());
    if (ReadListedRecords(records, table, section, fileName, check)) return true;
  }
  return false;
}

}  // namespace

bool ReadSetRecords(std::string_view bytes, TSettings::TSection& section, const std::string& fileName,
                    TSetFileCheck* check) {
  const TCheckRecordSpot spot = FindCheckRecord(bytes);
  if (spot.at == std::string_view::npos) {
    if (HeadCheckTable(bytes).empty()) return ReadRecordsInOrder(bytes, section, fileName, check);
    LogError("%s: the check record at its end is missing; the file was cut short or damaged", fileName.c_str());
    if (ReadByCheckTables(bytes, spot, section, fileName, check)) {
      if (check) check->valuesChecked = true;
      return false;
    }
    return ReadRecordsInOrder(bytes, section, fileName, check);
  }
  const std::string_view value = spot.value;
  const bool valueWhole = IsCheckValueWhole(value);
  // Bytes after the check record (a file grown by damage) are no part of it.
  if (spot.end < bytes.size())
    LogError("%s: damaged bytes %zu to %zu after the check record are ignored", fileName.c_str(), spot.end,
             bytes.size());
  if (!spot.asWritten || !valueWhole)
    LogError("%s: the check record at byte %zu is damaged", fileName.c_str(), spot.at);
  const bool whole = spot.asWritten && valueWhole;
  if (value.size() >= kCheckValueSize && GetU32(value, 0) == spot.at &&
      GetU32(value, 4) == Crc32(bytes.substr(0, spot.at)) && AreWholeRecords(bytes, spot.at)) {
    if (check) check->valuesChecked = true;
    ReadSavedRecords(bytes, spot.at, section, check);
    if (check) ++check->records;
    return whole;
  }
  LogError("%s: the check record does not match the bytes before it; the file is damaged", fileName.c_str());
  if (ReadByCheckTables(bytes, spot, section, fileName, check)) {
    if (check) {
      check->valuesChecked = true;
      ++check->records;
    }
    return false;
  }
  // An older check record without the list, or a list that vouches for nothing: the
  // damage cannot be placed, and every record that reads is kept.
  ReadRecordsInOrder(bytes, section, fileName, check);
  return false;
}
