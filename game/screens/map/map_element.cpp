/*
 * Turns one map element into a decoration that can be drawn: the constructor keeps the attributes,
 * and LoadModel builds from them an animator that uses the map's texture pool and atlas.
 */
#include "game/screens/map/map_element.h"

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "engine/xml/xml_node.h"
#include "game/screens/map/game_map.h"
#include "platform/runtime/log.h"

CMapAnim::CMapAnim(TXmlNode& element, CGameMap* map)
    : map_(map),
      animator_(std::make_unique<CAnimator>()),
      id_(element.GetAttribute("id")),
      script_(element.GetAttribute("script")),
      tex_(element.GetAttribute("tex")) {
  LoadModel();
}

CMapAnim::~CMapAnim() = default;

void CMapAnim::LoadModel() {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(map_->GetPool());
  animator_->SetAtlas(map_->GetAtlas());
  if (!script_.empty()) {
    animator_->Load(script_, false);
  } else {
    animator_->Models().push_back(new CSpriteAnimModel(animator_.get(), "main"));
  }
  if (!tex_.empty()) {
    if (TBatchImage* image = map_->GetImage(tex_)) {
      // The decoration keeps its own copy of the map's image. An animation file that has no sprite
      // model "main" still loads, but the picture is then applied to nothing.
      picture_ = std::make_unique<TBatchImage>(*image);
      if (auto* main = CastByTag<CSpriteAnimModel>(animator_->GetModel("main"))) picture_->ApplyTo(*main);
    } else {
      // Logged and left pictureless: the decoration drew through a null picture.
      LogError("Map '%s': decoration '%s' names no map picture \"%s\"; it shows none", map_->GetMapName().c_str(),
               id_.c_str(), tex_.c_str());
    }
  }
  // Started last, once the model and its picture are in place.
  animator_->SetAnimation("start");
}
