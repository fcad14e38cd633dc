/*
 * Reads, runs and saves one clickable rectangle with its own hooks and text values. An accepted
 * press or release does not run its click hook directly: it leaves a mark among the values, and a
 * later Update turns the mark into a call. As the marks are ordinary values, scripts can read them
 * through the stage, and they are saved and loaded with the rest.
 */
#include "game/quest/tutorial/tutorial_area.h"

#include "engine/math/float_math.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/tutorial_script.h"
#include "game/world/lua_text.h"

namespace {

// Read as a float and cut to a whole number, so "10.9" gives 10.
int32_t Coordinate(const TXmlNode& element, const char* name) { return TruncToInt(FloatAttribute(element, name)); }

}  // namespace

ITutorialArea::ITutorialArea(TXmlNode& area, ITutorial* stage) : stage_(stage), id_(area.GetAttribute("id")) {
  left = Coordinate(area, "left");
  top = Coordinate(area, "top");
  right = Coordinate(area, "right");
  bottom = Coordinate(area, "bottom");
  bool hasScript = false;
  for (TXmlNode& child : ChildElements(area)) {
    if (child.IsName("SCRIPT")) {
      // The id goes in escaped: one with a quote would end the string and break the
      // area's script or run as code.
      scriptText_ = "myId='" + EscapeLuaString(id_) + "';" + child.GetContent();
      hasScript = true;
    } else if (child.IsName("FLAGS")) {
      ForEachAttribute(child, [this](const std::string& name, const std::string& value) { values_[name] = value; });
    }
  }
  area.ResetChildren();
  // Made after the loop, so with several SCRIPT children only the last text runs. The holder keeps
  // a pointer to scriptText_, so the area must stay at its address.
  if (hasScript) script_ = std::make_unique<TMScript<ITutorial>>(stage_, &scriptText_, "tutorial area " + id_);
}

ITutorialArea::~ITutorialArea() = default;

std::string ITutorialArea::GetValue(const std::string& name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

bool ITutorialArea::CallHook(const std::string& name, const std::string& first, const std::string& second) {
  // An area without an AllowClick hook therefore accepts any click inside it.
  if (!script_ || !script_->HasHook(name)) return true;
  TScriptPool* pool = script_->Pool();
  if (!first.empty()) {
    pool->PushArg(first);
    if (!second.empty()) pool->PushArg(second);
  }
  return IsTrueAnswer(pool->CallFunction(name, true));
}

bool ITutorialArea::Contains(const TPoint& point) const {
  // Right and bottom are outside: from 10 to 20, x = 19 hits and x = 20 does not, so areas sharing
  // an edge never both take a click.
  return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

bool ITutorialArea::TestClickMark(const TPoint& point, const char* marker) {
  // The rectangle is tested first, so AllowClick runs only for points inside.
  if (!Contains(point) || !CallHook("AllowClick")) return false;
  values_[marker] = marker;
  pressed_ = true;
  return true;
}

bool ITutorialArea::TestClick(const TPoint& point) { return TestClickMark(point, "click"); }

bool ITutorialArea::TestClickUp(const TPoint& point) { return TestClickMark(point, "click_up"); }

void ITutorialArea::Update() {
  // The first update after a click only clears pressed_. With a press before update 2, OnClick
  // runs in update 3; a release before update 3 sets pressed_ again, and both hooks run in update
  // 4.
  if (pressed_) {
    pressed_ = false;
  } else {
    if (GetValue("click") == "click") {
      CallHook("OnClick");
      // Cleared after the hook, which can still read the mark; a mark the hook sets itself is
      // wiped here.
      values_["click"] = "";
    }
    if (GetValue("click_up") == "click_up") {
      CallHook("OnUpClick");
      values_["click_up"] = "";
    }
  }
  CallHook("OnUpdate");
}

void ITutorialArea::Save(TXmlNode& area) const {
  area.SetAttribute("id", id_);
  area.SetAttribute("left", left);
  area.SetAttribute("top", top);
  area.SetAttribute("right", right);
  area.SetAttribute("bottom", bottom);
  area.AddChild("SCRIPT")->SetContent(scriptText_);
  if (values_.empty()) return;
  TXmlNode* flags = area.AddChild("FLAGS");
  for (const auto& [name, value] : values_) flags->SetAttribute(name, value);
}
