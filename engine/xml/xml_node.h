#pragma once
// TXmlNode: one XML element held as a packed binary record (see xml_records.h for the
// layout), with a cursor for walking its children and attributes. Every data file of
// the game is read through it; screens also write their saved state with it.
//
// A written tree lives in one growable buffer owned by its root; children being
// written, and the cursor that NextChild hands out, keep offsets into it, so the
// buffer can grow under them. Writes follow a stack discipline: a child must be
// finished before its parent is written again (the parent's next write flushes and
// deletes it). Nodes that only view bytes (cursors, attached records) are read-only.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class SBinary;
class XmlNode;

class TXmlNode {
 public:
  // The element name.
  std::string name;

  // No name, no bytes: for nodes that are loaded, attached or copied into.
  TXmlNode();
  // A root element in a new buffer of its own, without attributes or children.
  explicit TXmlNode(const std::string& elementName);
  // Views the element record in the buffer's bytes (which must outlive the node).
  explicit TXmlNode(const SBinary& buffer);
  // Flushes pending children and returns a copy of the whole record.
  virtual std::vector<uint8_t> CopyOut();
  virtual ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  // Fills node from "assets/" + path: its precompiled ".xmla" (see PrecompiledXmlPath)
  // when that exists, else the XML text; a file whose name differs only in letter case
  // is found as well. node becomes an element "file" whose children are the file's
  // top-level elements; without either file it has no children. False when nothing was
  // loaded; a path that leads out of the asset folder loads nothing (logged).
  static bool LoadXml(const std::string& path, TXmlNode& node);
  // The same for a path without the asset folder prefix.
  static bool LoadXmlFile(const std::string& fullPath, TXmlNode& node);
  // Parses the XML text at fullPath into node (an element "file"), ignoring any
  // precompiled file; how precompiled files are made.
  static bool ConvertXmlFile(const std::string& fullPath, TXmlNode& node);
  // Makes node an element "file" holding a copy of bytes as its content (the layout of
  // a ".xmla" file and of saved trees). Damaged bytes give a logged error and an
  // element without children; false then.
  static bool SetFileContent(TXmlNode& node, size_t size, const uint8_t* bytes);

  // Flushes pending children and returns a copy of the content only (the form of a
  // ".xmla" file when this is the element "file").
  std::vector<uint8_t> CopyOutContent();
  // Views an element record in place (bytes owned by someone else). Records that do
  // not check out give a logged error and an empty node.
  virtual bool Attach(const uint8_t* bytes, size_t size);
  // Becomes an owned, independent copy of other's record as it stands (children other
  // has not flushed yet are not part of it).
  void CopyFrom(TXmlNode& other);

  // Reading; none of these fails. Missing attributes read as "".
  std::string GetAttribute(const std::string& attribute) const;
  std::string GetContent() const { return GetAttribute("content"); }
  bool IsName(const char* text) const { return name == text; }
  bool HasChildren() const;
  // Hands out the next child element in *out: always the same cursor object, now
  // showing the next child, valid until the next call on this node. False (and *out
  // null) after the last child; the walk then starts again from the first.
  bool NextChild(TXmlNode** out);
  void ResetChildren();
  // The next attribute of this element. Shares its position with NextChild: after a
  // complete child walk it is at the end unless ResetAttributes is called.
  bool NextAttribute(std::string& attribute, std::string& value);
  void ResetAttributes() { attributeRestart_ = true; }

  // Writing. A name or value longer than 65534 bytes does not fit the format: it is
  // refused with a logged error. Writes to a read-only node are refused the same way.
  TXmlNode* AddChild(const std::string& childName);
  bool SetAttribute(const std::string& attribute, const std::string& value);
  bool SetAttribute(const std::string& attribute, int value);
  bool SetContent(const std::string& text) { return SetAttribute("content", text); }
  // Adds the sizes of pending children to this node and deletes them; a tree is
  // complete only after this on its root (CopyOut does it).
  void FlushChildren();

  // Bytes of the whole record written so far (pending children not counted).
  uint32_t TotalSize() const { return total_; }

 private:
  // Trees built by name or from XML text start with this much room and grow from there.
  static constexpr size_t kBuildReserve = 256 * 1024;

  const uint8_t* Base() const { return store_ ? store_->data() : view_; }
  size_t BaseSize() const { return store_ ? store_->size() : viewSize_; }
  const uint8_t* Content() const { return Base() + start_ + header_; }
  size_t ContentSize() const { return total_ - header_; }

  // Drops bytes, cursor and pending children.
  void Release();
  // A new owned buffer holding an element record with this name and no content.
  void StartOwnedRecord(const std::string& elementName, size_t reserve);
  // Writes an empty element record at the end of the store and views it.
  void WriteHeaderInto(std::vector<uint8_t>* store, size_t start, const std::string& elementName);
  // Shows the (already checked) element record at offset start of the same bytes.
  void ViewRecord(std::vector<uint8_t>* store, const uint8_t* view, size_t viewSize, size_t start);
  bool Writable(const char* what) const;
  // Inserts bytes at the end of this record and updates its total size.
  bool AppendContent(const uint8_t* bytes, size_t size);
  void StoreTotal();
  void MakeEmptyFile();
  // Reads size bytes of file as the content of an element "file", in place; damaged
  // content leaves an empty "file" (false).
  static bool ReadFileContent(TXmlNode& node, std::FILE* file, size_t size);
  // Sets the total size and the has-children flag of a filled "file" root.
  void FinishFileContent();

  std::unique_ptr<std::vector<uint8_t>> own_;  // set on roots that own their bytes
  std::vector<uint8_t>* store_ = nullptr;      // growable bytes shared with descendants
  const uint8_t* view_ = nullptr;              // or a read-only view
  size_t viewSize_ = 0;
  size_t start_ = 0;  // offset of this record in the bytes
  uint32_t total_ = 0;
  uint16_t header_ = 0;
  bool writable_ = false;

  size_t readPos_ = 0;  // inside the content, shared by NextChild and NextAttribute
  bool attributeRestart_ = true;
  std::vector<std::unique_ptr<TXmlNode>> pending_;
  std::unique_ptr<TXmlNode> cursor_;
};

// The precompiled form's path: the file name's last extension replaced by ".xmla"
// ("assets/effects/fade.xml" gives "assets/effects/fade.xmla", "x.en.xml" gives
// "x.en.xmla"), so that files differing before it never share one.
std::string PrecompiledXmlPath(const std::string& path);

// Converts a parsed document (or element) into target: attributes first, in file
// order, then child elements. A leaf "SCRIPT" keeps its text, line breaks included,
// as the attribute "content"; other leaf texts, comments and declarations are dropped.
void ConvertXml(const XmlNode& source, TXmlNode& target);
