#pragma once
// The construct view (CONSTRUCT): an 800 × 600 close-up, always shown in the view frame,
// in which the player assembles something from parts. Parts with an "angle" start turned
// by 0, 90 or 180 degrees and are taken into the hand by a click; a right click turns
// the held part a quarter. When every structure is complete the view calls "OnSkip"
// once. Closing it deletes the entities its parts were made "for". It saves the element
// it was loaded from with its progress, never its live entities: a reloaded construct
// starts afresh, its parts turned anew and laid on their home marks.

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "game/world/view.h"

class CConstruct : public CView {
 public:
  KV_CLASS_TAG(CConstruct, CView)

  CConstruct(TXmlNode& element, CQuestHost* quest);
  ~CConstruct() override;

  void Update(float dt) override;
  bool OnRightDown(const TPoint& point) override;
  void OnClose() override;
  void SaveView(TXmlNode& element) override;
  // Sends home every entity lying here that this close-up did not make (an item the
  // player laid down on its glue or a script put here), or back to its room when no card
  // lists it; the quest calls it before it saves.
  void SendHomeWhatItDidNotMake();
  // Where an item put down at `centre` (view coordinates) lies whole inside the close-up.
  TPoint KeepWholeInside(const CEntity& item, const TPoint& centre) const;

  bool IsDone() const { return done_; }
  const std::vector<std::string>& GlueList() const { return glueList_; }

 private:
  void PrepareStructures();
  void PrepareParts();
  static void SetPartAngle(CEntity& part, int32_t angle);
  bool AllStructuresComplete() const;
  void ReturnToItsRoom(CEntity& item);

  std::string resultName_;
  std::string resultModel_;
  std::vector<std::string> glueList_;
  std::unique_ptr<TXmlNode> element_;
  bool done_ = false;
  std::vector<std::string> madeIds_;  // the glue, the element's entities and their children, when built
};
