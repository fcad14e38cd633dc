#include "engine/strings/string_table.h"

#include "engine/xml/xml_document.h"
#include "engine/xml/xml_reads.h"
#include "platform/runtime/log.h"

namespace {

// Calls visit(child) for each child node of parent named name, in order.
template <class Visit>
void ForEachSheetElement(XmlNode& parent, const char* name, Visit visit) {
  ForEachChildNode(parent, [&](const std::string& childName, XmlNode& child) {
    if (childName == name) visit(child);
  });
}

// A cell's data element is written "Data" or, with the SpreadsheetML prefix, "ss:Data".
template <class Visit>
void ForEachDataElement(XmlNode& cell, Visit visit) {
  ForEachChildNode(cell, [&](const std::string& childName, XmlNode& child) {
    if (childName == "Data" || childName == "ss:Data") visit(child);
  });
}

// Takes a data element's text into value: the texts of its formatted runs ("Font"
// and other elements, and text between them) are appended without separator; a data
// element without runs sets its own text. Text after the last run is not included.
void TakeDataText(XmlNode& data, std::string& value) {
  bool any = false;
  ForEachChildNode(data, [&](const std::string& childName, XmlNode& child) {
    any = true;
    value += child.IsText() ? childName : child.GetText();
  });
  if (!any) value = data.GetText();
}

}  // namespace

void TStringTable::LoadStrings() { LoadStringsFrom("assets/strings.xml"); }

void TStringTable::LoadStringsFrom(const std::string& path) {
  strings_.emplace("id1", "value1");
  XmlNode document;
  document.LoadFile(path, XmlNode::EWhiteSpace::Condensed);
  ForEachSheetElement(document, "Workbook", [&](XmlNode& workbook) {
    ForEachSheetElement(workbook, "Worksheet", [&](XmlNode& sheet) {
      ForEachSheetElement(sheet, "Table", [&](XmlNode& table) {
        ForEachSheetElement(table, "Row", [&](XmlNode& row) { ReadRow(row); });
      });
    });
  });
  if (strings_.size() <= 1) LogError("Strings %s give no text at all; every id shows as itself", path.c_str());
}

void TStringTable::ReadRow(XmlNode& row) {
  std::string id, value;
  // Cells count by their order in the row, not by the column a cell may name: the
  // first cell gives the id, the next one that holds data gives the text.
  bool firstCell = true;
  bool valueTaken = false;
  ForEachSheetElement(row, "Cell", [&](XmlNode& cell) {
    if (!valueTaken) {
      ForEachDataElement(cell, [&](XmlNode& data) {
        if (firstCell) {
          id = data.GetText();
        } else {
          TakeDataText(data, value);
          valueTaken = true;
        }
      });
    }
    firstCell = false;
  });
  strings_.emplace(id, value);
}

std::string TStringTable::GetString(const std::string& id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? id : it->second;
}
