#pragma once
// The packed element records of the compact XML tree (little-endian):
//
//   offset 0   i32  marker 0 (an attribute record never starts with four zero bytes)
//          4   u32  total size of the record, header and content
//          8   u16  header size, 15 + n (n = name length without NUL)
//         10   u16  n + 1
//         12        name bytes and NUL
//     13 + n   u16  has children: 1 once a child element was added
//     15 + n        content: attribute records (name, value; each u16 count incl. NUL,
//                   bytes, NUL) and nested element records, in writing order
//
// These helpers read records from untrusted bytes: every size is checked against the
// bytes that enclose it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace xml_records {

constexpr size_t kFixedHeader = 15;  // header size of an element with an empty name
constexpr size_t kMaxText = 65534;   // longest name or value a u16 count can hold
// Longest element name: the u16 header size holds 15 + n.
constexpr size_t kMaxElementName = 65535 - kFixedHeader;

inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// True when the record at p (with `available` bytes up to the enclosing end) is an
// element record rather than an attribute record.
inline bool IsElementAt(const uint8_t* p, size_t available) { return available >= 4 && U32(p) == 0; }

struct TElementHeader {
  uint32_t total = 0;
  uint16_t header = 0;
  std::string_view name;  // without NUL, cut at an inner NUL
};

// Reads and checks the header of the element record at p: false when it does not fit
// in `available` bytes or its sizes disagree.
bool ReadElementHeader(const uint8_t* p, size_t available, TElementHeader& out);

// Reads one buffer text at p; false when it does not fit. `used` gets its byte count.
bool ReadText(const uint8_t* p, size_t available, std::string_view& text, size_t& used);

// One record of an element's content: an element (its header) or an attribute.
struct TRecord {
  bool isElement = false;
  TElementHeader element;   // when isElement
  std::string_view name;    // attribute name
  std::string_view value;   // attribute value
  size_t size = 0;          // bytes of the whole record
};

// Reads the record at p, with `available` bytes up to the end of the enclosing
// content; false when it is damaged.
bool ReadRecord(const uint8_t* p, size_t available, TRecord& out);

// Checks a sequence of records (the content of an element) and everything nested in
// it, without recursion. Elements nested deeper than XML text may be (kMaxXmlNesting)
// count as damage, and so do more than maxElements elements.
bool ValidateContent(const uint8_t* p, size_t size, size_t maxElements = SIZE_MAX);

}  // namespace xml_records
