#pragma once
// Tutorial stages in a test: small animation files of their own in a temporary asset
// tree, a game record with the tutorial switch on, the window manager, and a plain
// window standing in for the screen that owns the stages.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/app/engine_main.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/quest/tutorial/tutorial_queue.h"
#include "game/quest/tutorial/visual_tutor.h"
#include "tests/anim/readback_fixture.h"
#include "ui/window_manager.h"

namespace tutorial_test {

// A stage that joins its owner's window tree when activated.
class OwnedStage : public ITutorial {
 public:
  using ITutorial::ITutorial;
  void Activate() override {
    ITutorial::Activate();
    if (GetOwner()) GetOwner()->AddChild(this);
  }
};

// An animation that plays "start" for a second and "end" for 0.1 s.
inline std::string VisualFile(const std::string& models, bool withEnd = true, bool withHide = false) {
  auto timed = [](const char* name, const char* seconds) {
    return std::string("<ANIMATION name=\"") + name + "\" active_func=\"tick\"><FUNC type=\"1d\" name=\"tick\" " +
           "handle=\"clock\"><POINT t=\"0\" val=\"0\"/><POINT t=\"" + seconds + "\" val=\"1\"/></FUNC></ANIMATION>";
  };
  return "<ANIMATOR>" + models + R"(<MODEL type="float" id="clock" value="0"/>)" + timed("start", "1") +
         (withHide ? timed("hide", "0.5") : "") + (withEnd ? timed("end", "0.1") : "") + "</ANIMATOR>";
}

class TutorialTest : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    const std::string handles = R"(<MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="angle"/>)";
    Assets().Write("assets/tutorial/tutor_arrow.xml", VisualFile(handles));
    Assets().Png("assets/tutorial/okno.png", 200, 100, [](int, int) { return 0xFF4080C0u; });
    Assets().Write("assets/tutorial/window.xml",
                   VisualFile(R"(<MODEL type="sprite" id="back" texture="tutorial/okno.png"/><MODEL type="text" id="press"/>)"
                              R"(<MODEL type="v2_comm_handle" id="pos"/>)"));
    Assets().Write("assets/tutorial/blink.xml", VisualFile("", true, true));
    Assets().Write("assets/tutorial/endless.xml", VisualFile("", false));
    previousSettings_ = ReplaceSettingsStore(&settings_);
    TGameProgress::Create(settings_)->SetAllowTutor(true);
    InitWindows();
    owner_ = new TWindow();
    OpenWindow(owner_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      queue_.Clear();
      ShutdownWindows();
      TGameProgress::Drop();
      ReplaceSettingsStore(previousSettings_);
    }
    ReadbackTest::TearDown();
  }

  // A stage loaded from the body of a STAGE element.
  ITutorial* MakeStage(const std::string& body, const std::string& attributes = "") {
    static int files = 0;
    const std::string name = "stages/s" + std::to_string(++files) + ".xml";
    Assets().Write("assets/" + name, "<STAGE " + attributes + ">" + body + "</STAGE>");
    TXmlNode document;
    EXPECT_TRUE(TXmlNode::LoadXml(name, document));
    auto* stage = new OwnedStage(owner_);
    for (TXmlNode& element : ChildElements(document, "STAGE")) stage->LoadTutorial(element);
    return stage;
  }
  // A stage pushed into the fixture's queue and activated.
  ITutorial* StartStage(const std::string& body, const std::string& attributes = "") {
    ITutorial* stage = MakeStage(body, attributes);
    queue_.Push(stage);
    queue_.Update();
    return stage;
  }
  static std::string Script(const std::string& lua) { return "<SCRIPT content=\"" + Escape(lua) + "\"/>"; }
  static std::string Area(const std::string& id, const std::string& rect, const std::string& lua = "",
                          const std::string& flags = "") {
    return "<AREA id=\"" + Escape(id) + "\" " + rect + ">" + (lua.empty() ? "" : Script(lua)) +
           (flags.empty() ? "" : "<FLAGS " + flags + "/>") + "</AREA>";
  }
  static std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '"') out += "&quot;";
      else if (c == '<') out += "&lt;";
      else if (c == '>') out += "&gt;";
      else if (c == '&') out += "&amp;";
      else if (c == '\n') out += "&#10;";
      else out += c;
    }
    return out;
  }

  // The STAGE element the stage writes, read back.
  std::unique_ptr<TXmlNode> Saved(ITutorial& stage) {
    TXmlNode root("TUTORIAL");
    stage.SaveTutorial(*root.AddChild("STAGE"));
    root.FlushChildren();
    auto copy = std::make_unique<TXmlNode>();
    for (TXmlNode& child : ChildElements(root)) copy->CopyFrom(child);
    return copy;
  }
  static std::string SavedScript(TXmlNode& stage) {
    std::string content;
    for (TXmlNode& child : ChildElements(stage, "SCRIPT")) content = child.GetContent();
    stage.ResetChildren();
    return content;
  }
  // A new stage from a saved element, pushed after the fixture queue's stages.
  ITutorial* Reload(TXmlNode& saved) {
    auto* stage = new OwnedStage(owner_);
    stage->LoadTutorial(saved);
    return stage;
  }

  // The queue emptied and started again with a stage loaded from the saved element.
  ITutorial* RestartFrom(TXmlNode& saved) {
    queue_.Clear();
    ITutorial* stage = Reload(saved);
    queue_.Push(stage);
    queue_.Update();
    return stage;
  }

  TSettings settings_;
  TSettings* previousSettings_ = nullptr;
  TWindow* owner_ = nullptr;
  TTutorialQueue queue_;
};

}  // namespace tutorial_test
