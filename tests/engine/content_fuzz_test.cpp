// Damaged copies of the shipped strings workbook (byte flips, truncations, deleted
// attributes, extreme numbers) read by the table's own loader: every one ends with a
// usable table.

#include <gtest/gtest.h>

#include <string>

#include "engine/strings/string_table.h"
#include "tests/support/content_damage.h"
#include "tests/support/test_support.h"

TEST(ContentFuzz, DamagedStringWorkbooksLoad) {
  const std::string original = testing_support::ReadFile(testing_support::SourceDir() / "assets/strings.xml");
  testing_support::TempDir dir;
  for (const testing_support::TDamagedCopy& copy : testing_support::DamagedCopies(original, 5109, 6)) {
    SCOPED_TRACE(copy.what);
    testing_support::LogCapture quiet;
    TStringTable table;
    table.LoadStringsFrom(dir.Write("strings.xml", copy.bytes).string());
    EXPECT_EQ(table.GetString("id1"), "value1");
    EXPECT_EQ(table.GetString("no such id"), "no such id");
  }
}
