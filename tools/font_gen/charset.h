#pragma once
// The character codes a generated font carries.

#include <cstdint>
#include <set>
#include <string>

// Printable Latin-1 plus the letters and signs of the Windows-1252 range 0x80-0x9F,
// which typed characters arrive in.
std::set<uint16_t> BaseCharset();

// Adds every character a text file uses (UTF-8, with XML numeric references decoded).
// Control characters and code points outside the basic plane are left out.
// Returns false when the file cannot be read.
bool AddCharsOfFile(const std::string& path, std::set<uint16_t>& codes);
