#pragma once
// The localisation table: texts (and a few game numbers) by id, read once from
// "strings.xml", a workbook saved as SpreadsheetML. In each row the first cell is the
// id and the next cell that holds data is its text; the first occurrence of an id wins.

#include <map>
#include <string>

class XmlNode;

class TStringTable {
 public:
  // Reads "assets/strings.xml".
  void LoadStrings();
  // The same from any path (a missing or broken file leaves only the header entry).
  void LoadStringsFrom(const std::string& path);

  // The text of id, or id itself when the table has none.
  std::string GetString(const std::string& id) const;
  bool Has(const std::string& id) const { return strings_.count(id) != 0; }
  size_t Count() const { return strings_.size(); }

 private:
  void ReadRow(XmlNode& row);

  std::map<std::string, std::string> strings_;
};
