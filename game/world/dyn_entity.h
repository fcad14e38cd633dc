#pragma once
// An entity whose picture is a cell-grid model of kind T (a swaying tree, a plant, a
// shine ray, a cleaning surface) held by its own animator as "entity". The value
// "active" puts it into the view's mouse-over list. The scene kinds built on it are
// CTree, CGreen, CShine and CCleanEntity; none is made bare.

#include <string>

#include "game/world/entity.h"

class CCellSpriteModel;

template <class T>
class CDynEntity : public CEntity {
 public:
  // FLAGS, then every attribute ("id" too), then the children; the model comes from a
  // MODEL child, else from the view's layer "defModel" (default the id), built from
  // `file` when it is given.
  CDynEntity(TXmlNode& element, CView* view, const std::string& file);

  // The entity's value, then "active": "true" enters the mouse-over list, any other
  // value leaves it.
  void SetValue(const std::string& name, const std::string& value) override;
  // The file's ANIMATOR, all but its first child, around the same "entity" model, which
  // keeps its picture and state; then the animation starts. A file without ANIMATOR
  // keeps the current animator.
  void SetAnimator(const std::string& file, const std::string& animation) override;

  // The "entity" model as a cell model, or null (a blank picture has none).
  CCellSpriteModel* GetCellModel() const;
  // The "entity" model as T, or null when the file declared another kind.
  T* GetTypedModel() const;

 protected:
  void LoadElements(TXmlNode& element) override;
  // A copy of the layer becomes the picture; a new animator holds the model, loaded
  // from the file or made as a T.
  void CreateModel(const TBatchImage& layer, const std::string& file);
};

class CCellTree;
class CPlant;
class CShineRay;
class CLayeredCleaner;
extern template class CDynEntity<CCellTree>;
extern template class CDynEntity<CPlant>;
extern template class CDynEntity<CShineRay>;
extern template class CDynEntity<CLayeredCleaner>;
