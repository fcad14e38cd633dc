#pragma once
// The .set file: a sequence of records with no header, count or end marker. Each record
// is a tag byte (1 int, 2 float, 3 text, 4 binary), the key as an int32 byte count and
// the bytes, then the value: int32, IEEE single, a counted text, or a uint32 size and
// that many bytes. All numbers are little-endian.

#include <string>
#include <string_view>

#include "engine/settings/settings.h"

// Ints, then floats, texts and binary blocks, each group in byte order of the keys.
std::string WriteSetRecords(const TSettings::TSection& section);

// Adds the records of a file to the section's maps; the first record of a key in a map
// wins. Bytes that are no tag are skipped. A length that does not fit in what is left
// marks a damaged record: reading goes on at the first later byte from which the rest of
// the file is whole records (or stops when there is none), the damage is logged (with
// fileName) and the result is false: the file did not read whole. A number or block size
// cut off by the end of the file is kept with the bytes present (an int's missing high
// bytes zero, a block empty); the result is false then too.
bool ReadSetRecords(std::string_view bytes, TSettings::TSection& section, const std::string& fileName);
