/*
 * Writes a one-row spreadsheet into the asset folder, loads it as a string table and installs an
 * application holding that table as the global one until the destructor clears it.
 */
#pragma once
// The application with a localisation table of one id, for the length of a test.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/strings/string_table.h"
#include "tests/anim/readback_fixture.h"

namespace anim_test {

class Localised {
 public:
  Localised(const AssetFolder& folder, const std::string& id, const std::string& text) {
    // The id and text go into the XML unescaped, so a bare & or < in either would break the file.
    folder.Write("strings.xml", R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet ss:Name="s"><Table>
<Row><Cell><Data ss:Type="String">)" + id + R"(</Data></Cell><Cell><Data ss:Type="String">)" + text +
                                     R"(</Data></Cell></Row>
</Table></Worksheet></Workbook>)");
    auto table = std::make_unique<TStringTable>();
    table->LoadStringsFrom((folder.Root() / "strings.xml").string());
    app_.SetStringTable(std::move(table));
    SetApplication(&app_);
  }
  ~Localised() { SetApplication(nullptr); }
  // The global pointer refers to this object's own app_, so a copy's destructor would clear it
  // under the original.
  Localised(const Localised&) = delete;
  Localised& operator=(const Localised&) = delete;

 private:
  TApplication app_;
};

}  // namespace anim_test
