#pragma once
// The settings store keeps binary values as owned byte buffers; these two helpers are
// its only contact with the buffer's layout.

#include <cstdint>
#include <memory>
#include <string_view>

class SBinary;

// A new buffer holding a copy of the bytes, read position 0.
std::unique_ptr<SBinary> MakeBinaryBlock(const void* bytes, uint32_t size);
// All bytes of the buffer, from its first.
std::string_view BinaryBlockBytes(const SBinary& block);
