// Every Lua chunk the content carries (a SCRIPT element's text or its "content"
// attribute, in any XML file under assets/) defines each global function once. Lua keeps
// the last of two definitions, so the first one's answer is silently lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/test_support.h"

namespace {

// The global functions a chunk defines, by name, with how often: a line that starts with
// "function Name(" (a "local function" is the chunk's own and left out).
std::map<std::string, int> DefinedFunctions(const std::string& chunk) {
  std::map<std::string, int> defined;
  std::istringstream lines(chunk);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 9, "function ") != 0) continue;
    const size_t name = line.find_first_not_of(" \t", start + 9);
    const size_t open = line.find('(', name);
    if (name == std::string::npos || open == std::string::npos) continue;
    std::string id = line.substr(name, open - name);
    id.erase(id.find_last_not_of(" \t") + 1);
    ++defined[id];
  }
  return defined;
}

void ExpectEachFunctionOnce(TXmlNode& element, const std::string& file, std::string* twice) {
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("SCRIPT")) {
      for (const auto& [name, count] : DefinedFunctions(child.GetContent()))
        if (count > 1) *twice += "\n  " + file + ": " + name + " (" + std::to_string(count) + " times)";
    }
    ExpectEachFunctionOnce(child, file, twice);
  }
}

TEST(ScriptHooks, EveryScriptDefinesEachFunctionOnce) {
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  std::string twice;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    TXmlNode document;
    if (!TXmlNode::LoadXmlFile(entry.path().string(), document)) continue;
    ++files;
    ExpectEachFunctionOnce(document, std::filesystem::relative(entry.path(), assets).string(), &twice);
  }
  EXPECT_GT(files, 100) << "the walk found too few content files";
  EXPECT_TRUE(twice.empty()) << "a script defines a function twice, and only the last one answers:" << twice;
}

TEST(ScriptHooks, AFunctionDefinedTwiceIsFoundAndALocalOneIsNot) {
  const auto defined = DefinedFunctions(
      "function Apply(item)\n  return 'false'\nend\n  function Apply (item) return 'true' end\n"
      "local function Apply(item) end\nfunction Pick() end\n");
  EXPECT_EQ(defined.at("Apply"), 2);
  EXPECT_EQ(defined.at("Pick"), 1);
}

}  // namespace
