#include "game/world/dyn_entity.h"

#include "engine/assets/batch.h"
#include "anim/models/cell_tree.h"
#include "anim/models/layered_cleaner.h"
#include "anim/models/shine_ray.h"
#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/lua_text.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"

template <class T>
CDynEntity<T>::CDynEntity(TXmlNode& element, CView* view, const std::string& file) {
  view_ = view;
  location_ = kEntityInView;
  id_ = element.GetAttribute("id");
  ReadFlags(element);
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) SetValue(name, value);
  element.ResetAttributes();
  SetClickMode(GetValue("clickmode") == "full");

  CDynEntity<T>::LoadElements(element);
  if (!model_) {
    modelName_ = GetValue("defModel");
    if (modelName_.empty()) modelName_ = id_;
    if (const TBatchImage* layer = view_ ? view_->GetLayer(modelName_) : nullptr) {
      CreateModel(*layer, file);
    } else {
      MakeOwnModel();
    }
  }
  if (!model_->textured) SetClickMode(true);
  ApplyStateValue();
  fresh_ = true;
  if (!model_->textured) draw_ = false;
  CCellSpriteModel* cell = GetCellModel();
  if (cell && !cell->auto_load) {
    cell->LoadFromTable(values_);
    cell->Update(0.0f);
  }
}

template <class T>
void CDynEntity<T>::CreateModel(const TBatchImage& layer, const std::string& file) {
  model_ = std::make_unique<TBatchImage>(layer);
  const int32_t x0 = model_->x, y0 = model_->y;
  if (animator_) animator_->Clear();
  animator_ = NewAnimator();
  CCellSpriteModel* cell = nullptr;
  if (!file.empty()) {
    animator_->Load(file, false);
    cell = CastByTag<CCellSpriteModel>(animator_->GetModel("entity"));
    if (!cell) {
      LogError("Entity '%s': %s declares no cell model \"entity\"; the model is made without the file", id_.c_str(),
               file.c_str());
      animator_->Clear();
      animator_ = NewAnimator();
    }
  }
  const bool made = cell == nullptr;
  if (made) cell = new T(animator_.get(), "entity");
  model_->ApplyTo(*cell);
  const TPoint centre = ModelCentre();
  cell->pos.SetValue(TVec2(static_cast<float>(centre.x), static_cast<float>(centre.y)));
  cell->scale.SetValue(1.0f);
  if (made) animator_->Models().push_back(cell);
  SetPosition(TPoint(x0, y0));
}

template <class T>
void CDynEntity<T>::LoadElements(TXmlNode& element) {
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("SCRIPT")) {
      SetScriptText(EntityScriptPrefix(id_, view_ ? view_->GetName() : std::string()) + child.GetContent(), 2);
    } else if (child.IsName("MODEL")) {
      if (std::unique_ptr<TBatchImage> record = ReadModelRecord(child, EModelAtlas::OfTheLayer)) {
        CreateModel(*record, GetValue("script"));
        // The layer defModel named at the first load: a saved entity comes back through
        // its MODEL, and without the name a reloaded one lost its carried picture.
        modelName_ = child.GetAttribute("tex_name");
      }
    }
  }
  element.ResetChildren();

  SetPick(FlagFromText(GetValue("pick"), true));
  ApplyDrawValue();
  ApplyLoadedState("TOOLS");
  const std::string cursor = GetValue("cursor");
  if (!cursor.empty() && cursor != "default" && view_) view_->AddEntity(this);
  if (FlagFromText(GetValue("glow_effect"), false) && view_) view_->AddEntity(this);
  if (FlagFromText(GetValue("active"), false) && view_) view_->AddEntity(this);
  ApplyAnimatorValues();
  if (FlagFromText(GetValue("glow_effect"), false)) Glow("effects/entity_shine.xml");
  if (FlagFromText(GetValue("shine_effect"), false)) FitStars();
}

template <class T>
void CDynEntity<T>::SetValue(const std::string& name, const std::string& value) {
  CEntity::SetValue(name, value);
  if (name != "active" || !view_) return;
  if (FlagFromText(value, false)) {
    view_->AddEntity(this);
  } else {
    view_->RemoveEntity(this);
  }
}

template <class T>
void CDynEntity<T>::SetAnimator(const std::string& file, const std::string& animation) {
  TXmlNode document;
  TXmlNode::LoadXml(file, document);  // an unreadable file holds no ANIMATOR
  // The first ANIMATOR of the file.
  TXmlNode* child = FirstChild(document, "ANIMATOR");
  if (!child) {
    LogError("Entity '%s': %s holds no ANIMATOR; the current one stays", id_.c_str(), file.c_str());
    return;
  }
  auto next = std::make_unique<CAnimator>();
  next->SetTexturePool(animator_ ? animator_->GetTexturePool() : nullptr);
  // An entity that fell back to a blank picture has no animator, and a file may have
  // left it without "entity": nothing is moved then (the missing model was dereferenced).
  if (CAnimModel* entity = animator_ ? animator_->GetModel("entity") : nullptr) {
    animator_->RemoveModel("entity", false);
    entity->SetOwner(next.get());
    next->Models().push_back(entity);
  }
  next->LoadAnimatorNodeSkipFirst(*child);
  if (animator_) animator_->Clear();
  animator_ = std::move(next);
  animator_->SetAtlas(view_ ? view_->GetAtlas() : nullptr);
  animator_->SetAnimation(animation);
  if (model_) {
    const TPoint centre = ModelCentre();
    DragCentreTo(centre.x, centre.y);
  }
}

template <class T>
CCellSpriteModel* CDynEntity<T>::GetCellModel() const {
  return animator_ ? CastByTag<CCellSpriteModel>(animator_->GetModel("entity")) : nullptr;
}

template <class T>
T* CDynEntity<T>::GetTypedModel() const {
  // A file may declare any cell model as "entity", and the class tags cannot tell a
  // plant from a shine ray (both answer the cell model's): a plain downcast of another
  // class was undefined. Null for another class; every caller checks.
  return dynamic_cast<T*>(GetCellModel());
}

template class CDynEntity<CCellTree>;
template class CDynEntity<CPlant>;
template class CDynEntity<CShineRay>;
template class CDynEntity<CLayeredCleaner>;
