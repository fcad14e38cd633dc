#pragma once
// A clickable rectangle of a tutorial stage (ITutorial::TArea) with a Lua script of its
// own, bound to its stage, and a table of text values. Its hooks: "AllowClick" decides
// whether a press or release inside counts, "OnClick"/"OnUpClick" run a frame after an
// accepted one, "OnUpdate" every frame. A missing hook counts as passed.

#include <map>
#include <memory>
#include <string>

#include "engine/math/rect.h"

class ITutorial;
class TXmlNode;
template <class T>
class TMScript;

class ITutorialArea {
 public:
  ITutorialArea(TXmlNode& area, ITutorial* stage);
  ~ITutorialArea();
  ITutorialArea(const ITutorialArea&) = delete;
  ITutorialArea& operator=(const ITutorialArea&) = delete;

  void SetValue(const std::string& name, const std::string& value) { values_[name] = value; }
  std::string GetValue(const std::string& name) const;
  // True when the script lacks the hook or the hook answered "true".
  bool CallHook(const std::string& name, const std::string& first = "", const std::string& second = "");

  // A press (release) inside that AllowClick lets in: marks "click" ("click_up") and
  // makes the next update skip the click hooks.
  bool TestClick(const TPoint& point);
  bool TestClickUp(const TPoint& point);
  bool Contains(const TPoint& point) const;
  void Update();
  // Writes SCRIPT, the rectangle and FLAGS into the element.
  void Save(TXmlNode& area) const;

  const std::string& GetId() const { return id_; }
  bool IsDeleted() const { return deleted_; }
  void MarkDeleted() { deleted_ = true; }
  const std::string& GetScriptText() const { return scriptText_; }
  int32_t left = 0, top = 0, right = 0, bottom = 0;

 private:
  bool TestClickMark(const TPoint& point, const char* marker);

  std::unique_ptr<TMScript<ITutorial>> script_;
  // "myId='<id>';" and the SCRIPT content; empty without a SCRIPT.
  std::string scriptText_;
  ITutorial* stage_;
  std::string id_;
  bool pressed_ = false;
  std::map<std::string, std::string> values_;
  bool deleted_ = false;
};
