#pragma once
// The .set file: a sequence of records with no header, count or end marker. Each record
// is a tag byte (1 int, 2 float, 3 text, 4 binary), the key as an int32 byte count and
// the bytes, then the value: int32, IEEE single, a counted text, or a uint32 size and
// that many bytes. All numbers are little-endian.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/settings/settings.h"

// The longest .set file read or written. Reading one costs about four times its size (its
// bytes, the values in the section's maps, the bytes of the next save: a 105 MB file took
// 457 MB), and the game's own saves stay far below it. A longer file is refused, logged
// and left as it is; a section that would be written longer is not saved.
constexpr uint64_t kMaxSetFileBytes = 128u << 20;

// True when the file at path is longer than kMaxSetFileBytes.
bool IsSetFileTooLong(const std::string& path);

// Ints, then floats, texts and binary blocks, each group in byte order of the keys.
std::string WriteSetRecords(const TSettings::TSection& section);

// A whole file as the game saves it: the section's records between check records that
// let a later read see damage, in the same record format (a reader that does not know
// them keeps them as values under keys nobody asks for):
// - first, the int "set_check" = 1: this file ends with a check record;
// - then, for a profile's section, the text "set_owner" = the profile's name, so that
//   the profile can be found from its own file when the profile list is lost;
// - the section's records (WriteSetRecords);
// - last, the binary "set_check": the uint32 count of the bytes before this record and
//   their CRC-32; then, for every record before it, its uint32 start and the CRC-32 of
//   its bytes; then the CRC-32 of all these numbers.
std::string WriteSetFile(const TSettings::TSection& section);

// What the check records of a file said.
struct TSetFileCheck {
  std::string owner;  // the "set_owner" text, empty when there was none
  // True when every value kept was matched against a checksum, the whole file's or its
  // own record's: a damaged file's values are then as they were saved. False when the
  // damage could not be placed (no check record found, or an older one without the list
  // of record checksums), so that any value read may be damaged.
  bool valuesChecked = false;
  // How many records were read whole, the check records included.
  size_t records = 0;
};

// Adds the records of a file to the section's maps; the first record of a key in a map
// wins. The check records of WriteSetFile are not stored as values.
// - A file whose check record's count and checksum match the bytes before it is read
//   record after record, as saved; it reads whole unless the check record itself is
//   damaged or bytes follow it (ignored as damage). A value whose bytes look like records
//   is a value.
// - A damaged file whose check record lists the record checksums keeps exactly the
//   records that match a listed length and checksum, wherever they now lie (a record
//   duplicated or moved costs nothing; the list itself may be damaged: an entry it hit
//   costs only its record, unless the record moved too); every other byte is dropped
//   unread.
// - A file without check records (as older saves are), or whose check record cannot be
//   found or holds no list: bytes that are no tag are skipped; every record that parses
//   whole is stored, whatever its value holds; a length that does not fit in what is
//   left marks a damaged record, and reading goes on at the first later byte where a
//   whole record starts; a number or block size cut off by the end of the file is kept
//   with the bytes present (an int's missing high bytes zero, a block empty). Only in a
//   file with check records is a record that swallowed a longer run of whole records
//   taken for damage and skipped to that run.
// Damage is logged (with fileName) and the result is false: the file did not read whole.
bool ReadSetRecords(std::string_view bytes, TSettings::TSection& section, const std::string& fileName,
                    TSetFileCheck* check = nullptr);
