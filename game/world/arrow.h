#pragma once
// The exit arrow (ARROW): an invisible hotspot of one or more rectangles that opens the
// view named by its value "dest" when clicked. Its cursor is its value "type"; the view
// switches all its arrows on and off together (allow_exit).

#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "game/world/entity.h"

class CArrow : public CEntity {
 public:
  KV_CLASS_TAG(CArrow, CEntity)

  CArrow(TXmlNode& element, CView* view);
  ~CArrow() override;

  // Inside one of the areas; the picture plays no part.
  bool HitTest(const TPoint& point) const override;
  void Save(TXmlNode& node) override;
  // Runs Pick when on, with an empty hand and no child view; handled whatever Pick said.
  bool OnClick(const TPoint& point) override;
  // "cursor" is empty while a child view is shown.
  std::string GetValue(const std::string& name) const override;
  // Over the arrow at the previous point, with no child view shown.
  bool OnMouseOver(const TPoint& previous, const TPoint& current) override;

  // The areas from the AREA children, then "pick" and "draw".
  void LoadElements(TXmlNode& element) override;
  const std::vector<TRect>& Areas() const { return areas_; }

 private:
  bool ChildViewShown() const;

  std::vector<TRect> areas_;
};

// The arrow's Pick hook: opens the view, answers 'false'.
std::string ArrowScript(const std::string& dest);
