/*
 * Feeds spreadsheet XML to TStringTable and checks which ids and texts come out of it. Workbooks
 * built here go through a temporary directory to LoadStringsFrom, and GetString, Has and Count
 * then show the result; the shipped strings.xml is also loaded, and its raw text is scanned
 * separately. An unknown id comes back as its own text, so a lookup alone cannot prove that an
 * entry exists. Failed loads show up in the log, so a LogCapture has to be alive before
 * LoadStringsFrom runs.
 */
#include <gtest/gtest.h>

#include "engine/strings/string_table.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

// The sheets go in verbatim, without escaping, so the caller supplies finished markup. The default
// namespace and the "ss:" prefix are bound to the same URI, which lets a sheet write either Data
// or ss:Data.
std::string Workbook(const std::string& sheets) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<?mso-application progid=\"Excel.Sheet\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" +
         sheets + "</Workbook>\n";
}

}  // namespace

TEST(StringTable, ReadsRowsAsTheSheetLaysThemOut) {
  TempDir dir;
  std::string path = dir.Write("strings.xml", Workbook(R"(
 <Worksheet ss:Name="one"><Table>
  <Row><Cell><Data ss:Type="String">id1</Data></Cell><Cell><Data ss:Type="String">value1</Data></Cell></Row>
  <Row><Cell><Data ss:Type="String">hello</Data></Cell><Cell><Data ss:Type="String">Hallo, Küche – ☕</Data></Cell></Row>
  <Row><Cell><Data>three</Data></Cell><Cell><Data>second</Data></Cell><Cell><Data>third</Data></Cell></Row>
  <Row><Cell><Data>emptytext</Data></Cell><Cell/></Row>
  <Row><Cell ss:StyleID="s1"/><Cell><ss:Data>for the empty id</ss:Data></Cell></Row>
  <Row><Cell><Data>rich</Data></Cell><Cell><ss:Data ss:Type="String"><Font>Two&#32;</Font><Font>runs</Font> dropped tail</ss:Data></Cell></Row>
  <Row><Cell><Data>  spaced  </Data></Cell><Cell><Data>  one   two
   three&#32;</Data></Cell></Row>
  <Row><Cell><Data>skip</Data></Cell><Cell/><Cell><Data>from a later cell</Data></Cell></Row>
  <Row><Cell><Data>multi</Data></Cell><Cell><Data>line one&#10;line two</Data></Cell></Row>
  <Row><Cell ss:Index="2"><Data>column two, no id</Data></Cell><Cell><Data>column three</Data></Cell></Row>
  <Row><Cell><Data>indexed</Data></Cell><Cell ss:Index="2"><Data>named column two</Data></Cell></Row>
 </Table></Worksheet>
 <Worksheet ss:Name="two"><Table>
  <Row><Cell><Data>hello</Data></Cell><Cell><Data>later sheet loses</Data></Cell></Row>
  <Row><Cell><Data>only2</Data></Cell><Cell><Data>from sheet two</Data></Cell></Row>
 </Table></Worksheet>
)"))
                         .string();

  TStringTable table;
  table.LoadStringsFrom(path);
  // The "hello" text is split after \xBC because a hex escape takes in every hex digit that
  // follows, and the "c" of "che" is one. That id is also in both sheets, and the first sheet's
  // text is expected to win.
  struct Case {
    const char* id;
    const char* text;
  } cases[] = {
      {"id1", "value1"},
      {"hello",
       "Hallo, K\xC3\xBC"
       "che \xE2\x80\x93 \xE2\x98\x95"},
      {"three", "second"},
      {"emptytext", ""},
      {"", "for the empty id"},
      {"rich", "Two runs"},
      {"skip", "from a later cell"},
      {"multi", "line one\nline two"},
      {"spaced", "one two three "},  // white space condensed, an entity's space kept
      {"indexed", "named column two"},
      {"column two, no id", "column three"},  // a cell's named column is not read
      {"only2", "from sheet two"},
      {"missing id", "missing id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(table.GetString(c.id), c.text);
  }
  // Has separates a stored entry with an empty text from an id that GetString merely echoes.
  EXPECT_TRUE(table.Has("emptytext"));
  EXPECT_FALSE(table.Has("missing id"));
}

TEST(StringTable, MissingOrBrokenFileKeepsOnlyTheHeaderEntry) {
  TempDir dir;
  TStringTable missing;
  missing.LoadStringsFrom((dir.path() / "none.xml").string());
  EXPECT_EQ(missing.Count(), 1u);
  // The one entry counted above is not this id, so the lookup falls back to the id itself.
  EXPECT_EQ(missing.GetString("gamename"), "gamename");

  // Created after the missing file was loaded, so the errors checked below can come only from the
  // broken one.
  testing_support::LogCapture log;
  TStringTable broken;
  broken.LoadStringsFrom(dir.Write("bad.xml", "<Workbook><Worksheet>").string());
  EXPECT_EQ(broken.Count(), 1u);
  EXPECT_FALSE(log.errors().empty());
}

TEST(StringTable, TheShippedTableNamesTheGame) {
  TStringTable table;
  table.LoadStringsFrom((testing_support::SourceDir() / "assets/strings.xml").string());
  EXPECT_EQ(table.GetString("gamename"), "Kestrivon 2. Velloran");
  // Texts that a number follows keep their closing space through the condensing.
  EXPECT_EQ(table.GetString("report_total"), "Restaurant income: ");
  EXPECT_EQ(table.GetString("left_stages"), "Stages left: ");
}

// Only a row's first two cells are read: an id pasted into the end of another row (as a
// careless merge leaves it) never reaches the table and shows as itself on screen.
TEST(StringTable, EveryRowOfTheShippedTableHoldsOneIdAndItsText) {
  const std::string text = testing_support::ReadFile(testing_support::SourceDir() / "assets/strings.xml");
  // Without this the loop below would pass on a file that has no rows at all.
  ASSERT_NE(text.find("<Row"), std::string::npos);
  for (size_t begin = text.find("<Row"); begin != std::string::npos; begin = text.find("<Row", begin + 1)) {
    // If a closing tag is missing, find gives npos and the piece runs to the end of the file, so
    // the cells of later rows are counted too and the check fails.
    const std::string row = text.substr(begin, text.find("</Row>", begin) - begin);
    size_t cells = 0;
    // Closing tags are not counted, since "</Cell" has a slash after the bracket.
    for (size_t at = row.find("<Cell"); at != std::string::npos; at = row.find("<Cell", at + 1)) ++cells;
    EXPECT_EQ(cells, 2u) << row;
  }
}

TEST(StringTable, FileThatGivesNoTextIsAnError) {
  TempDir dir;
  // 40000 unclosed elements of 11 characters each, 440,000 characters of pure nesting.
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "<Worksheet>";
  // The header.xml case loads a well-formed row, yet the count stays at one: id1 with value1 adds
  // nothing to what the table already holds, so the file counts as giving no text.
  const std::pair<const char*, std::string> cases[] = {
      {"missing.xml", ""},
      {"other.xml", "<Book><Worksheet><Table><Row><Cell><Data>a</Data></Cell></Row></Table></Worksheet></Book>"},
      {"header.xml", Workbook("<Worksheet><Table><Row><Cell><Data>id1</Data></Cell>"
                              "<Cell><Data>value1</Data></Cell></Row></Table></Worksheet>")},
      {"deep.xml", Workbook(deep)},  // refused before parsing, not a crash
      // Only a data element may carry the "ss:" prefix; the workbook's other elements
      // are read by their plain names.
      {"prefixed.xml",
       "<ss:Workbook><ss:Worksheet><ss:Table><ss:Row><ss:Cell><ss:Data>a</ss:Data></ss:Cell>"
       "<ss:Cell><ss:Data>b</ss:Data></ss:Cell></ss:Row></ss:Table></ss:Worksheet></ss:Workbook>"},
      {"prefixed_rows.xml", Workbook("<Worksheet><Table><ss:Row><Cell><Data>a</Data></Cell>"
                                     "<ss:Cell><Data>b</Data></ss:Cell></ss:Row></Table></Worksheet>")},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    // An empty text means the file is never written, which makes missing.xml a path that does not
    // exist.
    if (!text.empty()) dir.Write(name, text);
    // A fresh capture for each case keeps an earlier case's message from satisfying the check.
    testing_support::LogCapture log;
    TStringTable table;
    table.LoadStringsFrom((dir.path() / name).string());
    EXPECT_EQ(table.Count(), 1u);
    EXPECT_TRUE(log.Contains("give no text"));
  }
}

// The walk follows nodes by name alone: a text node reading "Row" is a row, without
// cells, and gives the empty id an empty text.
TEST(StringTable, NodesAreMatchedByNameAlone) {
  TempDir dir;
  const std::string path = dir.Write("strings.xml", Workbook("<Worksheet><Table>Row<Row><Cell><Data>a</Data></Cell>"
                                                             "<Cell><Data>b</Data></Cell></Row></Table></Worksheet>"))
                               .string();
  TStringTable table;
  table.LoadStringsFrom(path);
  // GetString("") would return an empty string even without an entry, so only Has proves that the
  // text node made one.
  EXPECT_TRUE(table.Has(""));
  EXPECT_EQ(table.GetString(""), "");
  // The real row after the text node is still read.
  EXPECT_EQ(table.GetString("a"), "b");
}
