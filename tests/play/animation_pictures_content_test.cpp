// Every animation file under assets/ (an XML file whose root is ANIMATOR), read as the
// animation models read it: a model that draws a picture names it under the attribute
// its own reader reads ("texture" for the sprite family, the fog and the mesh, "tex" for
// the talk bubble), never under another, where it would be silently ignored and nothing
// drawn. A picture named with its folder is found by the texture pool, as a file or as
// an item of its folder's atlas; a bare name is an item of the atlas the caller hands the
// animator. Particle systems name their pictures in their own child elements and are
// left out here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/test_support.h"

namespace {

// The picture attribute each picture-drawing model type reads.
const std::map<std::string, std::string>& PictureAttributeByType() {
  static const std::map<std::string, std::string> table = {
      {"sprite", "texture"},         {"3dsprite", "texture"},    {"aloner", "texture"},
      {"back_sprite", "texture"},    {"sprite_anim", "texture"}, {"sprite_line", "texture"},
      {"cell_sprite", "texture"},    {"flex_sprite", "texture"}, {"sprite_progress", "texture"},
      {"sprite_fader", "texture"},   {"leaf", "texture"},        {"fog", "texture"},
      {"dynamic_object", "texture"}, {"talk_bubble", "tex"},
  };
  return table;
}

// An attribute that reads as a picture's name to a content writer.
bool LooksLikeAPictureAttribute(const std::string& attribute) {
  return attribute == "tex" || attribute == "texture" || attribute == "tex_name" || attribute == "texture_name" ||
         attribute == "picture" || attribute == "pic" || attribute == "image";
}

struct TPictureModel {
  std::string file;
  std::string type;
  std::string id;
  std::string readAttribute;
  std::vector<std::string> unreadAttributes;  // picture-like attributes the reader ignores
  std::string picture;                        // the value of the attribute it reads
};

void CollectModels(TXmlNode& node, const std::string& file, std::vector<TPictureModel>* found) {
  for (TXmlNode& child : ChildElements(node)) {
    if (child.IsName("MODEL")) {
      const auto it = PictureAttributeByType().find(child.GetAttribute("type"));
      if (it != PictureAttributeByType().end()) {
        TPictureModel model{file, it->first, child.GetAttribute("id"), it->second, {}, child.GetAttribute(it->second)};
        ForEachAttribute(child, [&](const std::string& name, const std::string&) {
          if (name != it->second && LooksLikeAPictureAttribute(name)) model.unreadAttributes.push_back(name);
        });
        found->push_back(model);
      }
    }
    CollectModels(child, file, found);
  }
  node.ResetChildren();
}

std::vector<TPictureModel> PictureModelsOfEveryAnimationFile(int* files) {
  std::vector<TPictureModel> found;
  const std::filesystem::path assets = testing_support::SourceDir() / "assets";
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  for (const std::filesystem::path& path : paths) {
    TXmlNode document;
    if (!TXmlNode::LoadXmlFile(path.string(), document)) continue;
    TXmlNode* root = FirstChild(document);
    if (!root || !root->IsName("ANIMATOR")) continue;
    ++*files;
    CollectModels(*root, std::filesystem::relative(path, assets).string(), &found);
  }
  return found;
}

class AnimationPictures : public GameStart {};

TEST_F(AnimationPictures, EveryPictureIsNamedUnderTheAttributeItsModelReadsAndExists) {
  Start(1920, 1080);
  TTexturePool* pool = GetAssetManager() ? GetAssetManager()->GetGlobalPool() : nullptr;
  ASSERT_NE(pool, nullptr);
  int files = 0;
  const std::vector<TPictureModel> models = PictureModelsOfEveryAnimationFile(&files);
  ASSERT_GT(files, 100) << "the walk found too few animation files";
  ASSERT_GT(models.size(), 200u);
  for (const TPictureModel& model : models) {
    const std::string where = model.file + ": " + model.type + " '" + model.id + "'";
    for (const std::string& unread : model.unreadAttributes)
      ADD_FAILURE() << where << " names its picture under \"" << unread
                    << "\", which its model never reads (it reads \"" << model.readAttribute << "\")";
    if (model.picture.find('/') == std::string::npos) continue;
    EXPECT_TRUE(pool->GetTexture(model.picture).IsSet()) << where << " names no picture: \"" << model.picture << "\"";
  }
}

}  // namespace
