/*
 * Copies raw bytes into an owned buffer and exposes them again without copying.
 */
#include "engine/settings/binary_block.h"

#include "engine/binary/binary.h"

std::unique_ptr<SBinary> MakeBinaryBlock(const void* bytes, uint32_t size) {
  auto block = std::make_unique<SBinary>();
  if (size > 0) block->Append(bytes, static_cast<int>(size));
  return block;
}

// The view borrows the block's memory, so the block must outlive it unchanged.
std::string_view BinaryBlockBytes(const SBinary& block) {
  return std::string_view(reinterpret_cast<const char*>(block.Data()), static_cast<size_t>(block.Size()));
}
