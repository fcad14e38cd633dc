// Checks a run through Joe's build and uncle's house: the profile the program saved in
// its data folder, and pixels of the frames it captured.
//   e2e_build_check <capture.ppm> <data folder> <money> [<frame>@<x>,<y>,<RRGGBB>]...
// The saved "joe_save" must hold the floor task done (a finished task is not saved), the
// rubbish gone from the room and the task after it still open; the player's money must
// be <money>, and "uncle_save" must read "deleted" (the location was left for the map, so
// it starts afresh next time). A pixel check names the captured frame it reads:
// <capture>_<frame>.ppm, as the program names the frames of a list.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/e2e/captured_frame.h"

namespace {

// One saved element: its name, "id" and "gone", and the task group it lies in.
struct TSavedElement {
  std::string name, id, gone, group;
};

// Every element under parent, depth first. (A child shown by a walk lives only until
// its parent's walk moves on, so the walk copies what it needs.)
void Collect(TXmlNode& parent, const std::string& group, std::vector<TSavedElement>* out) {
  for (TXmlNode& child : ChildElements(parent)) {
    TSavedElement element{child.name, child.GetAttribute("id"), child.GetAttribute("gone"), group};
    out->push_back(element);
    Collect(child, element.name == "TASKGROUP" ? element.id : group, out);
  }
}

const TSavedElement* Find(const std::vector<TSavedElement>& all, const std::string& name, const std::string& id) {
  for (const TSavedElement& element : all)
    if (element.name == name && element.id == id) return &element;
  return nullptr;
}

int CheckProfile(const char* folder, const std::string& money) {
  setenv("KV_DATA_DIR", folder, 1);
  TSettings store;
  int failures = 0;
  std::vector<uint8_t> joe;
  TXmlNode build;
  if (!store.GetUserBinary("joe_save", joe) || !build.Attach(joe.data(), joe.size())) {
    std::printf("FAIL: no readable joe_save\n");
    return 1;
  }
  // A finished task is no longer saved; the rubbish cleared is gone from the room.
  std::vector<TSavedElement> saved;
  Collect(build, "", &saved);
  const TSavedElement* next = Find(saved, "TASK", "scrub_stain");
  bool advanced = Find(saved, "TASKGROUP", "tidy") && !Find(saved, "TASK", "clean_floor") && next &&
                  next->group == "tidy" && !FlagFromText(next->gone, false);
  for (const char* piece : {"paper", "peel", "can", "cup", "wrapper"})
    advanced = advanced && !Find(saved, "TRASH", piece);
  std::printf("%s: joe_save has the floor task done, its rubbish gone and the next task open\n",
              advanced ? "ok" : "FAIL");
  if (!advanced) {
    for (const TSavedElement& element : saved)
      std::printf("  %s id=%s gone=%s (group %s)\n", element.name.c_str(), element.id.c_str(), element.gone.c_str(),
                  element.group.c_str());
    ++failures;
  }
  const std::string savedMoney = store.GetUserString("money", "");
  std::printf("%s: money %s, wanted %s\n", savedMoney == money ? "ok" : "FAIL", savedMoney.c_str(), money.c_str());
  if (savedMoney != money) ++failures;
  std::vector<uint8_t> uncle;
  const bool left = store.GetUserBinary("uncle_save", uncle) && std::string(uncle.begin(), uncle.end()) == "deleted";
  std::printf("%s: uncle_save marked deleted\n", left ? "ok" : "FAIL");
  if (!left) ++failures;
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <data folder> <money> [<frame>@<x>,<y>,<RRGGBB>]...\n", argv[0]);
    return 2;
  }
  int failures = CheckProfile(argv[2], argv[3]);
  for (int k = 4; k < argc; ++k) {
    const std::string check = argv[k];
    const size_t at = check.find('@');
    if (at == std::string::npos) {
      std::fprintf(stderr, "cannot read the check %s\n", argv[k]);
      return 2;
    }
    const std::string file = NumberedFrameFile(argv[1], check.substr(0, at));
    TCapturedFrame frame;
    if (!frame.Read(file.c_str())) return 1;
    std::printf("frame %s: ", check.substr(0, at).c_str());
    const int result = CheckPixel(frame, check.c_str() + at + 1);
    if (result == 2) return 2;
    failures += result;
  }
  return failures == 0 ? 0 : 1;
}
