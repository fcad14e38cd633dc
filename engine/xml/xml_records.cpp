/*
 * Decodes the packed records and checks a whole tree of them. ValidateContent steps through nested
 * content with ReadRecord, which tells elements from attributes and holds each to the bytes left
 * around it. Decoded names and values are views into the caller's bytes, which must outlive them.
 */
#include "engine/xml/xml_records.h"

#include <cstring>
#include <vector>

#include "engine/xml/xml_text_checks.h"

namespace xml_records {

bool ReadElementHeader(const uint8_t* p, size_t available, TElementHeader& out) {
  if (available < kFixedHeader || U32(p) != 0) return false;
  uint32_t total = U32(p + 4);
  uint16_t header = U16(p + 8);
  uint16_t nameCount = U16(p + 10);
  // The name "file" has count 5 and header 14 + 5 = 19. With the total checks below, this keeps
  // the name within the available bytes before it is scanned.
  if (nameCount < 1 || header != kFixedHeader - 1 + nameCount) return false;
  if (total < header || total > available) return false;
  const char* name = reinterpret_cast<const char*>(p + 12);
  out.total = total;
  out.header = header;
  out.name = std::string_view(name, strnlen(name, nameCount - 1));
  return true;
}

bool ReadText(const uint8_t* p, size_t available, std::string_view& text, size_t& used) {
  if (available < 2) return false;
  size_t count = U16(p);
  if (count < 1 || count > available - 2) return false;
  const char* bytes = reinterpret_cast<const char*>(p + 2);
  text = std::string_view(bytes, strnlen(bytes, count));
  used = 2 + count;
  return true;
}

bool ReadRecord(const uint8_t* p, size_t available, TRecord& out) {
  out.isElement = IsElementAt(p, available);
  if (out.isElement) {
    if (!ReadElementHeader(p, available, out.element)) return false;
    out.size = out.element.total;
    return true;
  }
  size_t nameSize = 0, valueSize = 0;
  if (!ReadText(p, available, out.name, nameSize) || !ReadText(p + nameSize, available - nameSize, out.value, valueSize))
    return false;
  out.size = nameSize + valueSize;
  return true;
}

bool ValidateContent(const uint8_t* p, size_t size, size_t maxElements) {
  std::vector<size_t> ends{size};
  size_t pos = 0;
  size_t elements = 0;
  while (!ends.empty()) {
    size_t end = ends.back();
    if (pos == end) {
      ends.pop_back();
      continue;
    }
    TRecord record;
    // Bounding by the innermost end keeps pos from passing it, so the equality test above is
    // enough to close an element.
    if (!ReadRecord(p + pos, end - pos, record)) return false;
    if (record.isElement) {
      // The same nesting limit as XML text: deeper trees are damage, not content.
      if (ends.size() > static_cast<size_t>(kMaxXmlNesting) || ++elements > maxElements) return false;
      // Needs pos before it moves: an element at 0 with total 40 and header 19 ends at 40 and is
      // entered at 19.
      ends.push_back(pos + record.size);
      pos += record.element.header;  // into its content
    } else {
      pos += record.size;
    }
  }
  return true;
}

}  // namespace xml_records
