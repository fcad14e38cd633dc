#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/binary/binary.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_text_checks.h"
#include "tests/support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string Path(const TempDir& dir, const char* name) { return (dir.path() / name).string(); }

// The element's children's names, in order.
std::vector<std::string> ChildNames(TXmlNode& node) {
  std::vector<std::string> names;
  node.ResetChildren();
  TXmlNode* child;
  while (node.NextChild(&child)) names.push_back(child->name);
  return names;
}

std::vector<std::pair<std::string, std::string>> Attributes(TXmlNode& node) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string name, value;
  node.ResetAttributes();
  while (node.NextAttribute(name, value)) out.emplace_back(name, value);
  return out;
}

// The first child element of node named name (the cursor: valid until the next walk).
TXmlNode* Child(TXmlNode& node, const char* name) {
  node.ResetChildren();
  TXmlNode* child;
  while (node.NextChild(&child))
    if (child->IsName(name)) return child;
  return nullptr;
}

// Elements "a" nested depth deep, the innermost one empty.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

}  // namespace

TEST(XmlNode, RecordLayoutOfASmallElement) {
  TXmlNode a("A");
  EXPECT_EQ(a.CopyOut(), (std::vector<uint8_t>{0, 0, 0, 0, 16, 0, 0, 0, 16, 0, 2, 0, 'A', 0, 0, 0}));

  a.SetAttribute("k", 5);
  a.AddChild("B");
  std::vector<uint8_t> expected = {0, 0, 0, 0, 40, 0, 0, 0, 16, 0, 2, 0, 'A', 0, 1, 0,  // header, has children
                                   2, 0, 'k', 0, 2, 0, '5', 0,                          // attribute k="5"
                                   0, 0, 0, 0, 16, 0, 0, 0, 16, 0, 2, 0, 'B', 0, 0, 0};
  // Before the flush the root's size does not count the pending child.
  EXPECT_EQ(a.TotalSize(), 24u);
  EXPECT_EQ(a.CopyOut(), expected);
}

TEST(XmlNode, WrittenTreeRoundTripsThroughCopyOutAndSetFileContent) {
  TXmlNode root("file");
  TXmlNode* view = root.AddChild("view");
  view->SetAttribute("name", "kitchen");
  TXmlNode* item = view->AddChild("item");
  item->SetAttribute("x", 10);
  item->SetAttribute("x", 99);  // a second record of the same name: the first wins
  view->AddChild("item")->SetAttribute("x", 20);
  view->SetAttribute("after", "children");  // written after the children, read in order
  root.AddChild("end");

  std::vector<uint8_t> content = root.CopyOutContent();
  TXmlNode loaded;
  ASSERT_TRUE(TXmlNode::SetFileContent(loaded, content.size(), content.data()));
  EXPECT_EQ(loaded.name, "file");
  EXPECT_EQ(loaded.CopyOut(), root.CopyOut());
  EXPECT_EQ(ChildNames(loaded), (std::vector<std::string>{"view", "end"}));

  TXmlNode* v = Child(loaded, "view");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->GetAttribute("name"), "kitchen");
  EXPECT_EQ(v->GetAttribute("after"), "children");
  EXPECT_EQ(v->GetAttribute("missing"), "");
  EXPECT_EQ(Attributes(*v), (std::vector<std::pair<std::string, std::string>>{{"name", "kitchen"}, {"after", "children"}}));

  // The cursor is one object that shows each child in turn.
  TXmlNode* first;
  TXmlNode* second;
  v->ResetChildren();
  ASSERT_TRUE(v->NextChild(&first));
  EXPECT_EQ(first->GetAttribute("x"), "10");
  ASSERT_TRUE(v->NextChild(&second));
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->GetAttribute("x"), "20");
  EXPECT_FALSE(v->NextChild(&second));

  // An element with only attributes has no children to walk.
  TXmlNode leaf;
  TXmlNode::SetFileContent(leaf, 0, nullptr);
  TXmlNode* none;
  EXPECT_FALSE(leaf.NextChild(&none));

  // Writing into a read-only view is refused, and the tree stays intact.
  LogCapture log;
  EXPECT_FALSE(v->SetAttribute("y", 1));
  v->AddChild("ignored")->SetAttribute("z", 1);
  EXPECT_FALSE(log.errors().empty());
  EXPECT_EQ(loaded.CopyOut(), root.CopyOut());

  TXmlNode copy;
  copy.CopyFrom(*Child(loaded, "view"));
  copy.SetAttribute("more", "yes");
  EXPECT_EQ(copy.GetAttribute("more"), "yes");
  EXPECT_EQ(ChildNames(copy), (std::vector<std::string>{"item", "item"}));
}

TEST(XmlNode, TreesGrowPastTheirFirstBufferAndLongTextsAreRefused) {
  TXmlNode root("file");
  std::string big(60000, 'q');
  for (int i = 0; i < 10; ++i) {
    TXmlNode* child = root.AddChild("chunk");
    child->SetAttribute("index", i);
    child->AddChild("inner")->SetAttribute("data", big);
  }
  {
    LogCapture log;
    TXmlNode* last = root.AddChild("last");
    EXPECT_FALSE(last->SetAttribute("data", std::string(65535, 'x')));
    EXPECT_FALSE(last->SetAttribute(std::string(70000, 'n'), "v"));
    EXPECT_EQ(log.errors().size(), 2u);
  }
  std::vector<uint8_t> content = root.CopyOutContent();
  EXPECT_GT(content.size(), 600000u);

  TXmlNode loaded;
  ASSERT_TRUE(TXmlNode::SetFileContent(loaded, content.size(), content.data()));
  int count = 0;
  TXmlNode* child;
  while (loaded.NextChild(&child)) {
    if (!child->IsName("chunk")) continue;
    EXPECT_EQ(child->GetAttribute("index"), std::to_string(count));
    TXmlNode* inner = Child(*child, "inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->GetAttribute("data"), big);
    ++count;
  }
  EXPECT_EQ(count, 10);

  // An element name is cut to what its 16-bit header size can hold, so the record
  // still reads back.
  TXmlNode named("file");
  {
    LogCapture log;
    named.AddChild(std::string(65530, 'e'))->SetAttribute("k", 1);
    EXPECT_EQ(log.errors().size(), 1u);
  }
  std::vector<uint8_t> bytes = named.CopyOutContent();
  TXmlNode back;
  ASSERT_TRUE(TXmlNode::SetFileContent(back, bytes.size(), bytes.data()));
  TXmlNode* only;
  ASSERT_TRUE(back.NextChild(&only));
  EXPECT_EQ(only->name.size(), 65520u);
  EXPECT_EQ(only->GetAttribute("k"), "1");
}

// A copy takes its source as it stands: the children a writer still holds stay its own.
TEST(XmlNode, CopyingATreeBeingWrittenLeavesItsWriterAlone) {
  TXmlNode writer("a");
  TXmlNode* pending = writer.AddChild("b");
  TXmlNode copy;
  copy.CopyFrom(writer);
  EXPECT_TRUE(ChildNames(copy).empty());  // the record as it stands
  EXPECT_TRUE(pending->SetAttribute("x", 1));
  writer.FlushChildren();
  ASSERT_TRUE(Child(writer, "b"));
  EXPECT_EQ(Child(writer, "b")->GetAttribute("x"), "1");
}

TEST(XmlLoad, ConvertsXmlTextAsTheReadersExpect) {
  TempDir dir;
  dir.Write("scene.xml",
            "<?xml version=\"1.0\"?>\n"
            "<!-- a comment at the top -->\n"
            "<scene b=\"2\" a=\"1\">\n"
            "  <!-- skipped -->\n"
            "  <sprite name=\"cup\">ignored text</sprite>\n"
            "  <SCRIPT lang=\"lua\">\n"
            "    x = 1 -- a comment\n"
            "    y = 2\n"
            "  </SCRIPT>\n"
            "  <mixed>lead<inner/></mixed>\n"
            "  <group><one/><two/></group>\n"
            "  <blank><SCRIPT when=\"never\"/></blank>\n"
            "</scene>\n"
            "<second/>\n");
  TXmlNode file;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(Path(dir, "scene.xml"), file));
  EXPECT_EQ(file.name, "file");
  EXPECT_EQ(ChildNames(file), (std::vector<std::string>{"scene", "second"}));

  TXmlNode scene;
  scene.CopyFrom(*Child(file, "scene"));
  EXPECT_EQ(Attributes(scene), (std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1"}}));
  EXPECT_EQ(ChildNames(scene), (std::vector<std::string>{"sprite", "SCRIPT", "mixed", "group", "blank"}));

  TXmlNode* sprite = Child(scene, "sprite");
  EXPECT_EQ(Attributes(*sprite), (std::vector<std::pair<std::string, std::string>>{{"name", "cup"}}));
  TXmlNode* script = Child(scene, "SCRIPT");
  EXPECT_EQ(Attributes(*script), (std::vector<std::pair<std::string, std::string>>{
                                     {"lang", "lua"}, {"content", "\n    x = 1 -- a comment\n    y = 2\n  "}}));
  TXmlNode* mixed = Child(scene, "mixed");
  EXPECT_FALSE(mixed->HasChildren());
  EXPECT_EQ(ChildNames(*Child(scene, "group")), (std::vector<std::string>{"one", "two"}));
  // A script without text still gets its (empty) content, as every leaf SCRIPT does.
  EXPECT_EQ(Attributes(*Child(*Child(scene, "blank"), "SCRIPT")),
            (std::vector<std::pair<std::string, std::string>>{{"when", "never"}, {"content", ""}}));
}

TEST(XmlLoad, PrefersThePrecompiledFileAndSurvivesMissingAndBrokenFiles) {
  TempDir dir;
  dir.Write("fade.xml", "<fade from=\"text\"/>");
  TXmlNode fromText;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(Path(dir, "fade.xml"), fromText));
  EXPECT_EQ(Child(fromText, "fade")->GetAttribute("from"), "text");

  TXmlNode other("file");
  other.AddChild("fade")->SetAttribute("from", "precompiled");
  std::vector<uint8_t> content = other.CopyOutContent();
  dir.Write("fade.xmla", std::string(content.begin(), content.end()));
  TXmlNode fromBinary;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(Path(dir, "fade.xml"), fromBinary));
  EXPECT_EQ(Child(fromBinary, "fade")->GetAttribute("from"), "precompiled");

  dir.Write("Effects/Window.XML", "<window/>");
  TXmlNode folded;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(Path(dir, "effects/window.xml"), folded));
  EXPECT_TRUE(Child(folded, "window"));

  TXmlNode missing;
  EXPECT_FALSE(TXmlNode::LoadXmlFile(Path(dir, "nothing.xml"), missing));
  EXPECT_EQ(missing.name, "file");
  EXPECT_FALSE(missing.HasChildren());

  LogCapture log;
  dir.Write("broken.xml", "<a><b></a>");
  TXmlNode broken;
  EXPECT_FALSE(TXmlNode::LoadXmlFile(Path(dir, "broken.xml"), broken));
  EXPECT_FALSE(broken.HasChildren());
  EXPECT_TRUE(log.Contains("broken.xml"));
}

// Mends: a damaged precompiled document was read past its end.
TEST(XmlLoad, DamagedPrecompiledFilesGiveAnEmptyTreeAndAnError) {
  TXmlNode tree("file");
  TXmlNode* a = tree.AddChild("a");
  a->SetAttribute("key", "value");
  a->AddChild("b")->SetAttribute("k", "v");
  std::vector<uint8_t> good = tree.CopyOutContent();

  std::vector<std::vector<uint8_t>> damaged;
  damaged.emplace_back(good.begin(), good.end() - 3);  // truncated
  std::vector<uint8_t> bigTotal = good;
  bigTotal[4] = 0xF0;  // child "a" claims more bytes than the file holds
  damaged.push_back(bigTotal);
  std::vector<uint8_t> badHeader = good;
  badHeader[8] = 3;  // header size disagrees with the name length
  damaged.push_back(badHeader);
  std::vector<uint8_t> badText = good;
  badText[16] = 0xFF;  // attribute name count runs past its element
  damaged.push_back(badText);

  TempDir dir;
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    dir.Write("d.xmla", std::string(damaged[i].begin(), damaged[i].end()));
    dir.Write("d.xml", "<a key=\"from text\"/>");
    LogCapture log;
    TXmlNode node;
    EXPECT_FALSE(TXmlNode::LoadXmlFile(Path(dir, "d.xml"), node));
    EXPECT_FALSE(node.HasChildren());
    EXPECT_FALSE(log.errors().empty());

    TXmlNode attached;
    SBinary buffer;
    buffer.Append(damaged[i].data(), static_cast<int32_t>(damaged[i].size()));
    EXPECT_FALSE(attached.Attach(buffer.Data(), buffer.Size()));
  }
}

TEST(XmlCompiler, WritesThePrecompiledFormTheLoaderReads) {
  // Next to this test program's folder in the build tree.
  std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/xmlc/xmlc";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "xmlc is not built";
  TempDir dir;
  std::string xml = dir.Write("menu.xml", "<menu id=\"main\"><SCRIPT>-- note\nstart()</SCRIPT><button/></menu>").string();
  std::string command = "'" + tool.string() + "' '" + xml + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "menu.xmla"));

  TXmlNode parsed, loaded;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(xml, parsed));
  ASSERT_TRUE(TXmlNode::LoadXmlFile(xml, loaded));
  EXPECT_EQ(loaded.CopyOut(), parsed.CopyOut());
  EXPECT_EQ(Child(*Child(loaded, "menu"), "SCRIPT")->GetContent(), "-- note\nstart()");

  // Whatever is refused or left empty fails the run and writes nothing.
  const std::pair<const char*, std::string> refused[] = {
      {"open", "<menu>"},
      {"comment", "<!-- nothing else -->"},
      {"long", "<menu text=\"" + std::string(65535, 'x') + "\"/>"},
      {"deep", Nested(40000)},
  };
  for (const auto& [name, text] : refused) {
    SCOPED_TRACE(name);
    std::string input = dir.Write(std::string(name) + ".xml", text).string();
    EXPECT_NE(std::system(("'" + tool.string() + "' '" + input + "' 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / (std::string(name) + ".xmla")));
  }
}

TEST(XmlLoad, TextEndingInsideAUtf8SequenceIsReadSafely) {
  // TinyXML steps past the end of text that stops after a UTF-8 lead byte.
  TempDir dir;
  std::string path = dir.Write("cut.xml", "<scene name=\"k\xD9\xD9\xD9\xD9\xD9\xD9\xD9\xD9\x00\xD9\xD9\xD9\xD8\xD9").string();
  std::string crlf = dir.Write("crlf.xml", "<a><SCRIPT>x = 1\r\ny = 2\rz = 3</SCRIPT></a>").string();
  LogCapture log;
  TXmlNode node;
  EXPECT_FALSE(TXmlNode::LoadXmlFile(path, node));
  EXPECT_FALSE(node.HasChildren());

  ASSERT_TRUE(TXmlNode::LoadXmlFile(crlf, node));
  EXPECT_EQ(Child(*Child(node, "a"), "SCRIPT")->GetContent(), "x = 1\ny = 2\nz = 3");
}

TEST(XmlLoad, DocumentTypeDeclarationsAreSkippedAndTextOutsideElementsEndsTheDocumentWithAWarning) {
  TempDir dir;
  std::string withSubset = dir.Write("subset.xml",
                                     "<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE menu [\n"
                                     "  <!ELEMENT menu (item*)>\n"
                                     "  <!ATTLIST item id CDATA #REQUIRED note CDATA \"a ] in quotes\">\n"
                                     "  <!-- a comment with ] and > -->\n"
                                     "]>\n"
                                     "<menu><item id=\"one\"/></menu>\n")
                               .string();
  std::string plainType = dir.Write("plain.xml", "<!DOCTYPE menu SYSTEM \"menu.dtd\"><menu/>").string();
  std::string trailing = dir.Write("trailing.xml", "<menu/>\n] stray text <item/>").string();

  LogCapture log;
  TXmlNode node;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(withSubset, node));
  EXPECT_EQ(Child(*Child(node, "menu"), "item")->GetAttribute("id"), "one");
  ASSERT_TRUE(TXmlNode::LoadXmlFile(plainType, node));
  EXPECT_TRUE(Child(node, "menu"));
  EXPECT_TRUE(log.errors().empty());

  // The elements before the stray text are kept, the rest is dropped and said so.
  ASSERT_TRUE(TXmlNode::LoadXmlFile(trailing, node));
  EXPECT_TRUE(Child(node, "menu"));
  EXPECT_FALSE(Child(node, "item"));
  EXPECT_TRUE(log.Contains("trailing.xml"));
}

// Mends: a document nested deep enough overflowed the stack.
TEST(XmlLoad, NestingPastTheLimitIsRefusedBeforeParsing) {
  TempDir dir;
  // Self-closed elements, comments, text with '<' and closing tags do not deepen it.
  std::string extras = "<b/><!-- <c> --><![CDATA[<d>]]><? <e> ?><SCRIPT>if a &lt; b</SCRIPT>";
  std::string atLimit = dir.Write("limit.xml", Nested(kMaxXmlNesting).insert(3, extras)).string();
  std::string overLimit = dir.Write("over.xml", Nested(kMaxXmlNesting + 1)).string();
  std::string deep = dir.Write("deep.xml", Nested(40000)).string();

  LogCapture log;
  TXmlNode node;
  EXPECT_TRUE(TXmlNode::LoadXmlFile(atLimit, node));
  EXPECT_TRUE(log.errors().empty());
  for (const std::string& path : {overLimit, deep}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(TXmlNode::LoadXmlFile(path, node));
    EXPECT_FALSE(node.HasChildren());
    EXPECT_TRUE(log.Contains("deep"));
  }
}

// Mends: a 30 MB map file took 1.3 GB while its tree was built; a text longer than the
// ceiling is refused before it is read or parsed.
TEST(XmlLoad, TextLongerThanTheCeilingIsRefused) {
  TempDir dir;
  const std::string element = "<LAYER tex=\"joe\" x=\"1\" y=\"2\"/>\n";
  std::string body;
  while (body.size() <= kMaxXmlTextBytes) body += element;
  const std::string tooLong = dir.Write("long.xml", "<MAP>" + body + "</MAP>").string();
  const std::string fits = dir.Write("fits.xml", "<MAP>" + element + "</MAP>").string();
  LogCapture log;
  TXmlNode node;
  EXPECT_TRUE(TXmlNode::LoadXmlFile(fits, node));
  EXPECT_TRUE(log.errors().empty());
  EXPECT_FALSE(TXmlNode::LoadXmlFile(tooLong, node));
  EXPECT_FALSE(node.HasChildren());
  EXPECT_TRUE(log.Contains("longer than"));
}

// Mends: a content file of tens of thousands of elements (a map of 51,120 animations)
// loaded whole and drew at a third of a frame a second; and a refused file left only a
// black screen and a log line: the player is told, once a file.
TEST(XmlLoad, AFileOfMoreElementsThanTheBoundIsRefusedAndThePlayerIsToldOnce) {
  TempDir dir;
  auto map = [](size_t elements) {
    std::string text = "<MAP>";
    for (size_t i = 1; i < elements; ++i) text += "<ANIM/>";
    return text + "</MAP>";
  };
  const std::string fits = dir.Write("fits.xml", map(kMaxXmlElements)).string();
  const std::string over = dir.Write("over.xml", map(kMaxXmlElements + 1)).string();
  const std::string deep = dir.Write("deep.xml", Nested(kMaxXmlNesting + 1)).string();
  TXmlNode converted;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(fits, converted));
  const std::vector<uint8_t> content = converted.CopyOutContent();
  std::string twice(content.begin(), content.end());
  twice += twice;
  dir.Write("twice.xmla", twice);  // two whole maps: twice the elements of one

  LogCapture log;
  TXmlNode node;
  EXPECT_TRUE(TXmlNode::LoadXmlFile(fits, node));
  EXPECT_TRUE(log.errors().empty());
  for (const std::string& path : {over, deep, Path(dir, "twice.xml")}) {
    SCOPED_TRACE(path);
    for (int load = 0; load < 2; ++load) EXPECT_FALSE(TXmlNode::LoadXmlFile(path, node));
    EXPECT_FALSE(node.HasChildren());
    const std::string told = std::filesystem::path(PrecompiledXmlPath(path)).stem().string();
    size_t tellings = 0;
    for (const std::string& line : log.all())
      tellings +=
          line.find("is damaged and could not be read") != std::string::npos && line.find(told) != std::string::npos;
    EXPECT_EQ(tellings, 1u);
  }
}

// Mends: a name with a second '.' loaded another document's precompiled twin.
TEST(XmlLoad, PrecompiledTwinReplacesOnlyTheLastExtension) {
  EXPECT_EQ(PrecompiledXmlPath("assets/effects/fade.xml"), "assets/effects/fade.xmla");
  EXPECT_EQ(PrecompiledXmlPath("assets/x.en.xml"), "assets/x.en.xmla");
  EXPECT_EQ(PrecompiledXmlPath("assets/v1.2/menu"), "assets/v1.2/menu.xmla");

  TempDir dir;
  dir.Write("x.en.xml", "<text lang=\"en\"/>");
  dir.Write("x.fr.xml", "<text lang=\"fr\"/>");
  TXmlNode french;
  ASSERT_TRUE(TXmlNode::ConvertXmlFile(Path(dir, "x.fr.xml"), french));
  std::vector<uint8_t> content = french.CopyOutContent();
  dir.Write(PrecompiledXmlPath("x.fr.xml"), std::string(content.begin(), content.end()));

  TXmlNode english;
  ASSERT_TRUE(TXmlNode::LoadXmlFile(Path(dir, "x.en.xml"), english));
  EXPECT_EQ(Child(english, "text")->GetAttribute("lang"), "en");
}
