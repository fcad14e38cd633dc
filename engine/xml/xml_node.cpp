/*
 * Keeps an XML tree as one flat run of bytes, each element a header followed by its attribute and
 * child records, and reads and builds it in place. A node owns the byte vector, shares the one of
 * its tree, or views bytes held elsewhere, which must then outlive it. Reading steps through the
 * records with one position per node. Building appends at the end of the node, and a child's size
 * reaches its parent only when FlushChildren adds it, so a tree is flushed before its bytes are
 * used.
 */
#include "engine/xml/xml_node.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/binary/binary.h"
#include "engine/xml/xml_records.h"
#include "engine/xml/xml_text_checks.h"
#include "platform/runtime/log.h"

using namespace xml_records;

namespace {

// A tree may grow to the largest total size its u32 fields hold, kept within int range.
constexpr size_t kMaxTree = std::numeric_limits<int32_t>::max();
constexpr char kFileName[] = "file";

// Stores a 16-bit count that includes the NUL, the bytes, then the NUL: "ab" becomes 3, 'a', 'b',
// 0. SetAttribute checks the length first, as the cast would wrap a longer one.
void AppendText(std::vector<uint8_t>& out, const std::string& text) {
  uint8_t count[2];
  PutU16(count, static_cast<uint16_t>(text.size() + 1));
  out.insert(out.end(), count, count + 2);
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

}  // namespace

TXmlNode::TXmlNode() = default;

TXmlNode::TXmlNode(const std::string& elementName) { StartOwnedRecord(elementName, kBuildReserve); }

// Views the buffer's bytes without copying them, so they must stay in place while the node is
// used.
TXmlNode::TXmlNode(const SBinary& buffer) { Attach(buffer.Data(), static_cast<size_t>(buffer.Size())); }

TXmlNode::~TXmlNode() = default;

void TXmlNode::Release() {
  // The cursor and the pending children may refer to the bytes freed below, so they go as well.
  cursor_.reset();
  pending_.clear();
  own_.reset();
  store_ = nullptr;
  view_ = nullptr;
  viewSize_ = 0;
  start_ = 0;
  total_ = 0;
  header_ = 0;
  writable_ = false;
  readPos_ = 0;
  attributeRestart_ = true;
  name.clear();
}

void TXmlNode::StartOwnedRecord(const std::string& elementName, size_t reserve) {
  Release();
  own_ = std::make_unique<std::vector<uint8_t>>();
  own_->reserve(reserve);
  WriteHeaderInto(own_.get(), 0, elementName);
}

void TXmlNode::WriteHeaderInto(std::vector<uint8_t>* store, size_t start, const std::string& elementName) {
  // The header size, 15 + n, is 16 bits: a longer name would wrap it and leave a record
  // that does not read back.
  std::string cut = elementName;
  if (cut.size() > kMaxElementName) {
    LogError("An XML element name of %zu bytes was cut to %zu", cut.size(), kMaxElementName);
    cut.resize(kMaxElementName);
  }
  size_t n = cut.size();
  // For the name "ab" the record is four zero bytes, total size 17, header size 17, name count 3,
  // 'a', 'b', NUL and a two-byte children flag. The total grows later as content is added.
  uint8_t fixed[12];
  PutU32(fixed, 0);
  PutU32(fixed + 4, static_cast<uint32_t>(kFixedHeader + n));
  PutU16(fixed + 8, static_cast<uint16_t>(kFixedHeader + n));
  PutU16(fixed + 10, static_cast<uint16_t>(n + 1));
  std::vector<uint8_t> record(fixed, fixed + 12);
  record.insert(record.end(), cut.begin(), cut.end());
  record.insert(record.end(), {0, 0, 0});  // NUL, has children = 0
  store->insert(store->begin() + start, record.begin(), record.end());
  // The vector and an offset are kept instead of an address, because a later insertion may move
  // the bytes.
  store_ = store;
  start_ = start;
  total_ = static_cast<uint32_t>(record.size());
  header_ = static_cast<uint16_t>(record.size());
  writable_ = true;
  name = cut;
}

// Points the node at an existing record, in a vector when store is given, else in fixed bytes. The
// cursor and pending children belong to the record being left and are dropped. own_ is not
// touched, so CopyFrom can fill it first and then view it.
void TXmlNode::ViewRecord(std::vector<uint8_t>* store, const uint8_t* view, size_t viewSize, size_t start) {
  cursor_.reset();
  pending_.clear();
  store_ = store;
  view_ = store ? nullptr : view;
  viewSize_ = store ? 0 : viewSize;
  start_ = start;
  TElementHeader header;
  // The caller has checked the record; a failure here leaves an empty node.
  if (!ReadElementHeader(Base() + start, BaseSize() - start, header)) header = TElementHeader();
  total_ = header.total;
  header_ = header.header;
  name.assign(header.name);
  // A child met while reading must not grow: its ancestors' stored totals would no longer match.
  writable_ = false;
  readPos_ = 0;
  attributeRestart_ = true;
}

bool TXmlNode::Attach(const uint8_t* bytes, size_t size) {
  Release();
  TElementHeader header;
  // A damaged record's lengths would send every later read past its bytes.
  if (!bytes || !ReadElementHeader(bytes, size, header) ||
      !ValidateContent(bytes + header.header, header.total - header.header)) {
    // The node stays released, so reads on it find nothing.
    LogError("Damaged XML record (%zu bytes)", size);
    return false;
  }
  ViewRecord(nullptr, bytes, size, 0);
  return true;
}

void TXmlNode::MakeEmptyFile() { StartOwnedRecord(kFileName, 0); }

bool TXmlNode::SetFileContent(TXmlNode& node, size_t size, const uint8_t* bytes) {
  // The 64 bytes held back leave room for the header of "file", which takes 15 + 4 = 19.
  if (size > kMaxTree - 64 || (size > 0 && !bytes) || (size > 0 && !ValidateContent(bytes, size))) {
    LogError("Damaged XML tree data (%zu bytes)", size);
    node.MakeEmptyFile();
    return false;
  }
  // Frees the node's old tree before the copy, so bytes must not point into it.
  node.StartOwnedRecord(kFileName, kFixedHeader + 4 + size);
  node.own_->insert(node.own_->end(), bytes, bytes + size);
  node.FinishFileContent();
  return true;
}

bool TXmlNode::ReadFileContent(TXmlNode& node, std::FILE* file, size_t size) {
  // This refusal leaves the node as it was, while a short or damaged file leaves an empty record.
  if (size > kMaxTree - 64) return false;
  node.StartOwnedRecord(kFileName, 0);
  size_t header = node.own_->size();
  // The file is read straight in behind the header, which spares a second copy of a large tree; it
  // is validated there afterwards.
  node.own_->resize(header + size);
  if (std::fread(node.own_->data() + header, 1, size, file) != size ||
      !ValidateContent(node.own_->data() + header, size, kMaxXmlElements)) {
    node.MakeEmptyFile();
    return false;
  }
  node.FinishFileContent();
  return true;
}

void TXmlNode::FinishFileContent() {
  // The content did not come through AppendContent, so total_ still counts the header alone.
  total_ = static_cast<uint32_t>(own_->size());
  StoreTotal();
  // The children flag is the last two bytes of the header. It is set without looking for an
  // element; NextChild still walks the records and ends when it finds none.
  PutU16(own_->data() + header_ - 2, 1);
}

void TXmlNode::CopyFrom(TXmlNode& other) {
  if (&other == this) return;
  // Copied before Release, because other may be a child or cursor of this node and share the bytes
  // it frees.
  std::vector<uint8_t> bytes(other.Base() + other.start_, other.Base() + other.start_ + other.total_);
  Release();
  own_ = std::make_unique<std::vector<uint8_t>>(std::move(bytes));
  if (own_->empty()) {
    own_.reset();
    return;
  }
  ViewRecord(own_.get(), nullptr, 0, 0);
  // ViewRecord has just made the node read-only, but it owns this copy and may write to it.
  writable_ = true;
}

std::vector<uint8_t> TXmlNode::CopyOut() {
  FlushChildren();
  if (!Base()) return {};
  return std::vector<uint8_t>(Base() + start_, Base() + start_ + total_);
}

// Leaves out the element's own header, which gives the form SetFileContent and ReadFileContent
// take.
std::vector<uint8_t> TXmlNode::CopyOutContent() {
  FlushChildren();
  if (!Base()) return {};
  return std::vector<uint8_t>(Content(), Content() + ContentSize());
}

bool TXmlNode::HasChildren() const { return Base() && U16(Base() + start_ + header_ - 2) != 0; }

// Child elements are stepped over whole, so their attributes are not seen. The first record of a
// name wins, and a missing attribute reads the same as an empty one.
std::string TXmlNode::GetAttribute(const std::string& attribute) const {
  if (!Base()) return std::string();
  const uint8_t* p = Content();
  size_t size = ContentSize();
  TRecord record;
  for (size_t pos = 0; pos < size && ReadRecord(p + pos, size - pos, record); pos += record.size) {
    if (!record.isElement && record.name == attribute) return std::string(record.value);
  }
  return std::string();
}

// One cursor object is reused for each child, so the pointer from the previous call now shows the
// next child, and it dangles once the walk ends. readPos_ is shared with NextAttribute: finish one
// walk before starting the other on the same node.
bool TXmlNode::NextChild(TXmlNode** out) {
  if (!cursor_) {
    readPos_ = 0;
    cursor_ = std::make_unique<TXmlNode>();
  }
  if (Base() && HasChildren()) {
    const uint8_t* p = Content();
    size_t size = ContentSize();
    TRecord record;
    while (readPos_ < size && ReadRecord(p + readPos_, size - readPos_, record)) {
      size_t at = readPos_;
      readPos_ += record.size;
      if (record.isElement) {
        // Offsets count from the start of the shared bytes: with start_ 0, header_ 19 and at 10,
        // the child begins at 29.
        cursor_->ViewRecord(store_, view_, viewSize_, start_ + header_ + at);
        *out = cursor_.get();
        return true;
      }
    }
    readPos_ = size;
  }
  cursor_.reset();
  *out = nullptr;  // not left pointing at the cursor just deleted
  return false;
}

// Dropping the cursor is enough, as NextChild rewinds when it has none. The child it last gave out
// is deleted.
void TXmlNode::ResetChildren() { cursor_.reset(); }

bool TXmlNode::NextAttribute(std::string& attribute, std::string& value) {
  // The flag is set again by Release and ViewRecord, not by reaching the last attribute.
  if (attributeRestart_) {
    attributeRestart_ = false;
    readPos_ = 0;
  }
  if (!Base()) return false;
  const uint8_t* p = Content();
  size_t size = ContentSize();
  TRecord record;
  while (readPos_ < size && ReadRecord(p + readPos_, size - readPos_, record)) {
    readPos_ += record.size;
    if (!record.isElement) {
      attribute.assign(record.name);
      value.assign(record.value);
      return true;
    }
  }
  readPos_ = size;
  return false;
}

bool TXmlNode::Writable(const char* what) const {
  if (writable_ && store_) return true;
  LogError("Refused to write %s into a read-only XML node \"%s\"", what, name.c_str());
  return false;
}

// The total sits at byte 4 of the record and must follow total_, since readers of the bytes rely
// on the stored one.
void TXmlNode::StoreTotal() { PutU32(store_->data() + start_ + 4, total_); }

bool TXmlNode::AppendContent(const uint8_t* bytes, size_t size) {
  if (store_->size() + size > kMaxTree) {
    LogError("An XML tree outgrew %zu bytes; \"%s\" left incomplete", kMaxTree, name.c_str());
    return false;
  }
  // bytes must not lie inside store_ itself, which may move here. Only this node's total grows;
  // its ancestors learn of it when they are flushed.
  store_->insert(store_->begin() + start_ + total_, bytes, bytes + size);
  total_ += static_cast<uint32_t>(size);
  StoreTotal();
  return true;
}

TXmlNode* TXmlNode::AddChild(const std::string& childName) {
  if (!Writable("a child")) {
    // Callers write into the child without looking: give them one that goes nowhere.
    auto scratch = std::make_unique<TXmlNode>(childName);
    pending_.push_back(std::move(scratch));
    return pending_.back().get();
  }
  // Counts the previous child and deletes its node, so a pointer from an earlier AddChild on this
  // parent is no longer valid.
  FlushChildren();
  PutU16(store_->data() + start_ + header_ - 2, 1);
  auto child = std::make_unique<TXmlNode>();
  // The header lands right behind this node's counted bytes. total_ leaves it out for now, and the
  // child grows by itself at the end of the same vector.
  child->WriteHeaderInto(store_, start_ + total_, childName);
  pending_.push_back(std::move(child));
  return pending_.back().get();
}

bool TXmlNode::SetAttribute(const std::string& attribute, const std::string& value) {
  if (!Writable("an attribute")) return false;
  if (attribute.size() > kMaxText || value.size() > kMaxText) {
    LogError("XML attribute \"%.64s\" of \"%s\" is too long to store (%zu bytes); refused", attribute.c_str(),
             name.c_str(), value.size());
    return false;
  }
  // Without this, the attribute would be inserted at the start of a pending child's record and
  // push its bytes away from the offset it holds.
  FlushChildren();
  std::vector<uint8_t> record;
  // The 6 bytes are two 16-bit counts and two NULs.
  record.reserve(attribute.size() + value.size() + 6);
  AppendText(record, attribute);
  AppendText(record, value);
  return AppendContent(record.data(), record.size());
}

bool TXmlNode::SetAttribute(const std::string& attribute, int value) {
  return SetAttribute(attribute, std::to_string(value));
}

void TXmlNode::FlushChildren() {
  if (pending_.empty()) return;
  for (auto& child : pending_) {
    // Deepest first, so that the child's total is complete before it is added: a 16-byte
    // grandchild brings a 17-byte child to 33 and a 19-byte parent to 52.
    child->FlushChildren();
    // A child from a refused AddChild has a vector of its own, so its size is not counted and its
    // bytes go with it.
    bool inThisTree = store_ && child->store_ == store_;
    if (inThisTree && static_cast<uint64_t>(total_) + child->total_ <= kMaxTree) total_ += child->total_;
  }
  pending_.clear();
  if (writable_ && store_) StoreTotal();
}
