#pragma once
// A cleaning surface as an animator model: a cell-grid sprite whose points carry the
// dirt of TCleaningSurface. The cleaning-spot entities create it (as the layered
// cleaner) and drive it through the surface's operations; no file keyword makes one.

#include <string>

#include "anim/effects/cleaning_surface.h"
#include "anim/models/cell_sprite_model.h"

class CCleaner : public CCellSpriteModel, public TCleaningSurface {
 public:
  CCleaner(CAnimator* owner, const std::string& name);

  // The sprite; when "shine" is not 0, once more with additive blending over the
  // highlighted points.
  void Draw() override;
  // The sprite model's update, then the automatic fade.
  void Update(float dt) override;
  // The grid, the sprite placed at "pos", then the points' dirt and the saved progress.
  void Rebuild() override;
  void LoadFromTable(const TTable& table) override;
  void LoadCells(TXmlNode& node) override;
  TVec2 SurfacePosition() const override { return pos.GetValue(); }

  CFloatHandle shine{"shine"};

 protected:
  // The highlighted second pass of Draw; the points keep their raised alpha until
  // RestorePoints.
  void DrawShine();
};
