#pragma once
// The compiler task: a place task whose parts, once all are in, vanish and leave one
// result item. With "auto" the result entity is made at once and held; the script's
// OnReady runs when the last part arrives, OnClick on a press on the waiting result.

#include <memory>
#include <string>

#include "game/quest/panel/entity_task.h"

class IScript;

class CEntityCompiler : public CEntityTask {
 public:
  KV_CLASS_TAG(CEntityCompiler, CEntityTask)

  CEntityCompiler(ICollectPanel* owner, CQuestHost* quest, const std::string& name);
  ~CEntityCompiler() override;

  bool OnMouseDown(const TPoint& point) override;
  void SaveState(TXmlNode& element) override;
  void Load(TXmlNode& element) override;
  bool TakeEntity(CEntity* entity) override;

  // The parts give way to the result item.
  void Assemble();
  // Runs the script's function of that name when the script has one.
  void CallHook(const std::string& name);
  bool IsDone() const { return done_; }
  bool IsAuto() const { return auto_; }
  TPanelItem* GetResult() const { return result_; }

 private:
  void SetScript(const std::string& text);
  void SetResult(TXmlNode& element);

  TPanelItem* result_ = nullptr;  // owned here until assembly, then one of the items
  std::unique_ptr<TPanelItem> ownResult_;
  std::unique_ptr<IScript> script_;
  std::string scriptText_;
  bool done_ = false;
  bool rotable_ = false;
  std::string layer_;
  bool auto_ = false;
};
