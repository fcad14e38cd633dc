// Checks a run through Joe's build tutorial: three captured frames (binary PPM, named
// "<capture>_<frame>.ppm" as the program writes a list of frames) and the profile the
// run saved.
//   e2e_tutorial_check <capture.ppm> <data folder> <shown>,<after a held click>,<after the tools click>
// - shown: the first stage's arrow stands under the tools button and its text window,
//   with its text written in it and no hint to click, stands where the stage's script
//   (in Joe's build, read from the content) places it;
// - after a held click: the same picture, but for the arrow's own nod;
// - after the tools click: the first stage's arrow has gone;
// - the saved build ("joe_save") holds a TUTORIAL whose first stage is the started
//   second one: its script carries the saved stage state and nothing of the tools
//   stage is left.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/settings/set_file.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/e2e/captured_frame.h"

namespace {

struct TBox {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where the first stage's arrow nods, under the tools button.
constexpr TBox kArrow{925, 45, 985, 135};
constexpr unsigned kArrowColour = 0xF3A712;
constexpr unsigned kTextColour = 0x5B3A29;
constexpr unsigned kWindowHeader = 0x29A19C;
constexpr unsigned kWindowBody = 0xFFF3D6;

int CountNear(const TCapturedFrame& frame, const TBox& box, unsigned colour) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (const unsigned char* got = frame.At(x, y); got && NearColour(got, colour)) ++count;
  return count;
}

bool Expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  return ok;
}

// The top left corner the first stage of Joe's build gives its text window: the last
// two arguments of the CreateText call in its script.
bool ReadWindowCorner(int& left, int& top) {
  TXmlNode file;
  TXmlNode* quest = TXmlNode::LoadXml("quests/build_joe/joe.xml", file) ? FirstChild(file, "QUEST") : nullptr;
  TXmlNode* tutorial = quest ? FirstChild(*quest, "TUTORIAL") : nullptr;
  TXmlNode* stage = tutorial ? FirstChild(*tutorial, "STAGE") : nullptr;
  TXmlNode* script = stage ? FirstChild(*stage, "SCRIPT") : nullptr;
  const std::string content = script ? StringAttribute(*script, "content") : std::string();
  const size_t call = content.find("CreateText(");
  if (call == std::string::npos) return false;
  // CreateText('<kind>', '<text>', '<x>', '<y>'): x and y follow the fifth quote.
  size_t at = call;
  for (int quote = 0; quote < 5; ++quote) {
    at = content.find('\'', at + 1);
    if (at == std::string::npos) return false;
  }
  return std::sscanf(content.c_str() + at, "'%d', '%d'", &left, &top) == 2;
}

bool CheckShown(const TCapturedFrame& shown) {
  int left = 0, top = 0;
  if (!Expect(ReadWindowCorner(left, top), "the first stage's text window place reads from Joe's build")) return false;
  // The text body of the window and its foot, where a window that takes a press offers it.
  const TBox textBody{left + 20, top + 44, left + 340, top + 140};
  const TBox windowFoot{left + 20, top + 146, left + 340, top + 174};
  bool ok = Expect(CountNear(shown, kArrow, kArrowColour) > 150, "the arrow stands under the tools button");
  ok &= Expect(NearColour(shown.At(left + 140, top + 22), kWindowHeader), "the text window's header shows");
  ok &= Expect(NearColour(shown.At(left + 14, top + 60), kWindowBody), "the text window's body shows");
  ok &= Expect(CountNear(shown, textBody, kTextColour) > 300, "the stage's text is written in the window");
  // The window takes no press (the tools button is the way on), so it offers none.
  ok &= Expect(CountNear(shown, windowFoot, kWindowHeader) == 0, "the window shows no hint to click");
  return ok;
}

bool CheckUnchanged(const TCapturedFrame& before, const TCapturedFrame& after) {
  if (before.width != after.width || before.height != after.height) return Expect(false, "the frames match in size");
  int changed = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      if (kArrow.Holds(x, y)) continue;
      const unsigned char* a = before.At(x, y);
      const unsigned char* b = after.At(x, y);
      if (a && b && (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])) ++changed;
    }
  if (changed) std::printf("%d pixels changed after the held click\n", changed);
  return Expect(changed == 0, "a click outside the stage's area changed nothing");
}

// The stage a saved build's TUTORIAL holds first.
bool CheckSavedStage(TXmlNode& tutorial) {
  TXmlNode* stage = FirstChild(tutorial);
  if (!Expect(stage && stage->IsName("STAGE"), "the saved TUTORIAL holds a stage")) return false;
  std::string script;
  bool toolsArea = false;
  for (TXmlNode& part : ChildElements(*stage)) {
    if (part.IsName("SCRIPT")) script = part.GetContent();
    if (part.IsName("AREA") && part.GetAttribute("id") == "tools") toolsArea = true;
  }
  bool ok = Expect(script.find("function Init() CreateArrow('to_paper','45.000000'") == 0,
                   "its first stage was started (its state is saved)");
  ok &= Expect(script.find("to_tools") == std::string::npos && !toolsArea, "nothing of the tools stage is left");
  return ok;
}

// Joe's saved build in the profile files of the folder, with its TUTORIAL.
bool CheckSavedTutorial(const std::filesystem::path& folder) {
  int tutorials = 0;
  bool ok = true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".set") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TSettings::TSection section;
    ReadSetRecords(bytes, section, entry.path().string());
    auto saved = section.binaries.find("joe_save");
    if (saved == section.binaries.end() || !saved->second) continue;
    const std::vector<uint8_t> build = saved->second->CopyOut();
    TXmlNode document;
    if (!Expect(TXmlNode::SetFileContent(document, build.size(), build.data()), "the saved build reads")) return false;
    TXmlNode* root = FirstChild(document);
    if (!root) continue;
    for (TXmlNode& element : ChildElements(*root, "TUTORIAL")) {
      ++tutorials;
      ok &= CheckSavedStage(element);
    }
  }
  return Expect(tutorials == 1, "the saved build holds a TUTORIAL") && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <data folder> <shown>,<after a held click>,<after the tools click>\n",
                 argv[0]);
    return 2;
  }
  std::string frames = argv[3];
  const size_t first = frames.find(',');
  const size_t second = first == std::string::npos ? first : frames.find(',', first + 1);
  if (second == std::string::npos) {
    std::fprintf(stderr, "three frame numbers are wanted, not %s\n", argv[3]);
    return 2;
  }
  TCapturedFrame shown, held, passed;
  if (!shown.Read(NumberedFrameFile(argv[1], frames.substr(0, first)).c_str()) ||
      !held.Read(NumberedFrameFile(argv[1], frames.substr(first + 1, second - first - 1)).c_str()) ||
      !passed.Read(NumberedFrameFile(argv[1], frames.substr(second + 1)).c_str()))
    return 1;
  bool ok = CheckShown(shown);
  ok &= CheckUnchanged(shown, held);
  ok &= Expect(CountNear(passed, kArrow, kArrowColour) < 10, "the first stage's arrow has gone after the tools click");
  ok &= CheckSavedTutorial(argv[2]);
  return ok ? 0 : 1;
}
