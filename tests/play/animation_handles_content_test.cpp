// Every animation file under assets/ (an XML file whose root is ANIMATOR), loaded as the
// game loads it: a common handle that forwards its value to a handle of one of the file's
// own models reaches that handle. A path that names a model of the file but no handle of
// it binds nothing, and what it should move stays where it was loaded (a particle
// system's bursts at the screen's corner). Paths to models the code adds after loading
// are left out, and so are those to "entity": an entity that takes such a file puts its
// own model in the place of the file's first one, named so.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/models/common_handle.h"
#include "engine/assets/asset_manager.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> AnimationFiles() {
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    TXmlNode document;
    if (!TXmlNode::LoadXmlFile(entry.path().string(), document)) continue;
    TXmlNode* root = FirstChild(document);
    if (root && root->IsName("ANIMATOR")) files.push_back(std::filesystem::relative(entry.path(), assets).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

template <class H>
void ExpectBindingsReachTheirModels(const CAnimator& animator, const std::string& file, int* checked) {
  for (CHandle* model : animator.Models()) {
    const auto* common = CastByTag<CCommonHandle<H>>(model);
    if (!common) continue;
    for (const HandleBinding<H>& binding : common->Targets()) {
      const std::string first = binding.path.substr(0, binding.path.find('.'));
      if (first == "entity" || !animator.GetModel(first)) continue;
      ++*checked;
      EXPECT_NE(binding.target, nullptr) << file << ": '" << model->GetName() << "' forwards to \"" << binding.path
                                         << "\", which names no handle of its model";
    }
  }
}

class AnimationHandles : public GameStart {};

TEST_F(AnimationHandles, EveryForwardedPathReachesAHandleOfItsModel) {
  Start(1920, 1080);
  TTexturePool* pool = GetAssetManager() ? GetAssetManager()->GetGlobalPool() : nullptr;
  ASSERT_NE(pool, nullptr);
  const std::vector<std::string> files = AnimationFiles();
  ASSERT_GT(files.size(), 100u) << "the walk found too few animation files";
  int checked = 0;
  for (const std::string& file : files) {
    CAnimator animator;
    animator.SetTexturePool(pool);
    animator.Load(file, false);
    ExpectBindingsReachTheirModels<CFloatHandle>(animator, file, &checked);
    ExpectBindingsReachTheirModels<CVectorHandle>(animator, file, &checked);
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
