/*
 * Writes the asset files a build scene needs, loads a quest around them and leaves the test a host
 * whose answers it can set and whose calls it can read. SetUp puts the shared effect files and
 * button pictures in place; LoadBuild then writes the quest file, makes the host and loads it,
 * after which Build gives the view. The host belongs to the fixture, so a second LoadBuild ends
 * every reference from the first. The money record stands apart and works through the game's
 * current progress, so a test creates it before the code that reads money runs.
 */
#pragma once
// Build scenes in a test: a build host that records what its view and entities ask of
// it, the effect files of the build view, the popup and the buyable objects, the button
// pictures "def", and a progress record that holds the player's money.

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/game_progress.h"
#include "game/world/build_view.h"
#include "tests/engine/settings_fixture.h"
#include "tests/world/fake_panels.h"

namespace world_test {

// Questions are answered from the public fields, which a test may change at any moment; requests
// are appended to the lists in the order they arrive, so a test can compare whole sequences.
class FakeBuild : public FakeBuildHost {
 public:
  using FakeBuildHost::FakeBuildHost;
  bool IsBuildMode() const override { return build; }
  void CheckTask(std::string taskId) override { tasks.push_back(taskId); }
  void Switch(const std::string& mode) override { switches.push_back(mode); }
  void ShowNoMoney() override { ++noMoney; }
  // Both parts are joined into one string: id "sofa" and name "shine" are kept as "sofa:shine".
  void ShowEffect(const std::string& id, const std::string& name) override { shown.push_back(id + ":" + name); }
  bool ShowHintArrow() override { return hintShows; }
  // Accepts the task list only in build mode and does not keep it; the parameter hides the member
  // list of the same name.
  bool SetPanelTasks(CTaskManager* tasks) override { return build; }
  void HideToolsPanel() override { toolsShown = false; }

  bool build = true;
  bool hintShows = false;
  int noMoney = 0;
  std::vector<std::string> tasks, switches, shown;
};

// The player's progress record with that much money, for the length of a test.
class MoneyRecord {
 public:
  // The user must exist and be current before the progress starts, since the record belongs to
  // that user.
  explicit MoneyRecord(float money) {
    settings_ = std::make_unique<TSettings>();
    settings_->AddUser("ann");
    settings_->SetCurrentUser("ann");
    StartGameProgress(*settings_)->mMoney = money;
  }
  // Runs before the members are destroyed, so the progress ends while the settings it was started
  // from still exist.
  ~MoneyRecord() { EndGameProgress(); }
  float Money() const { return GetGameProgress()->mMoney; }

 private:
  // Declared first, so the folder is ready before the settings are made and outlives them.
  SettingsFolder folder_;
  std::unique_ptr<TSettings> settings_;
};

class BuildTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be checked here
    // before files are written.
    if (IsSkipped()) return;
    // The shade rises to 0.4 in 0.3 s and falls back to 0 in the same time; the build view test
    // compares the handle with exactly these two ends.
    Assets().Write("assets/effects/fade_view.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="shade"/>
  <MODEL type="f_comm_handle" id="trans"><HNDLE name="shade.trans"/></MODEL>
  <ANIMATION name="show"><FUNC type="1d" name="shows" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.3" val="0.4"/></FUNC></ANIMATION>
  <ANIMATION name="hide"><FUNC type="1d" name="hides" handle="trans.h"><POINT t="0" val="0.4"/><POINT t="0.3" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
    Assets().Png("assets/effects/popup_back.png", 300, 100, [](int, int) { return 0xFFFFF3D6u; });
    Assets().Write("assets/effects/popup_small.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="back" texture="effects/popup_back"/>
  <MODEL type="text" id="price" width="200" height="30" size="20" texture_id="auto"/>
  <MODEL type="text" id="text" width="200" height="30" size="20" texture_id="auto"/>
  <MODEL type="v2_comm_handle" id="pos"><HNDLE name="back.pos"/></MODEL>
  <MODEL type="vector" id="button_pos" x="100" y="60"/>
  <MODEL type="vector" id="window_shift" x="0" y="0"/>
  <MODEL type="f_comm_handle" id="trans"><HNDLE name="back.trans"/></MODEL>
  <ANIMATION name="start" active_func="in"><FUNC type="1d" name="in" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.3" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="close" active_func="out"><FUNC type="1d" name="out" handle="trans.h"><POINT t="0" val="1"/><POINT t="0.2" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
    // One picture per button state, the plain one having no suffix.
    for (const char* suffix : {"", "_down", "_move", "_gray"})
      Assets().Png(std::string("assets/buttons/def") + suffix + ".png", 100, 30, [](int, int) { return 0xFF29A19Cu; });
    Assets().Write("assets/effects/buy_shine.xml", GlowFile());
    Assets().Write("assets/effects/pricer.xml", R"(<ANIMATOR>
  <MODEL type="text" id="text"/><MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="trans"/>
</ANIMATOR>)");
    Assets().Write("assets/effects/build_buy.xml", R"(<ANIMATOR><ANIMATION name="start"/></ANIMATOR>)");
    // "start" lasts 0.2 s, which keeps the turns of the beauty hints short; "stop" has no function
    // of its own.
    Assets().Write("assets/effects/znak_voprosa.xml",
                   R"(<ANIMATOR><MODEL type="float" id="clock" value="0"/>
  <ANIMATION name="start" active_func="tick"><FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t="0.2" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="stop"/>
</ANIMATOR>)");
    // A buyable object's own animator: "show", and the hover fades on "trans.h".
    Assets().Write("assets/effects/buy_object.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/>
  <MODEL type="f_comm_handle" id="trans"><HNDLE name="entity.trans"/></MODEL>
  <ANIMATION name="show"/>
  <ANIMATION name="show_main"><FUNC type="1d" name="shows" handle="trans.h"><POINT t="0" val="0"/><POINT t="0.1" val="1"/></FUNC></ANIMATION>
  <ANIMATION name="hide_main"><FUNC type="1d" name="hides" handle="trans.h"><POINT t="0" val="1"/><POINT t="0.1" val="0"/></FUNC></ANIMATION>
</ANIMATOR>)");
  }
  void TearDown() override {
    // Effects go while the quest and its entities still stand. The pointer is null when the test
    // was skipped or loaded nothing.
    if (quest_) quest_->Effects().DeleteAll();
    SceneTest::TearDown();
  }

  // Loads a quest whose base view "room" is a BUILD of that body into a build host.
  FakeBuild& LoadBuild(const std::string& body, const std::string& attributes = "tex=\"back\"",
                       const std::string& questName = "test") {
    Assets().Write("assets/quests/quest_" + questName + "/" + questName + ".xml",
                   "<QUEST><BUILD name=\"room\" type=\"base\" " + attributes + ">" + body + "</BUILD></QUEST>");
    // A quest of another name looks in its own folder, so the room's files are copied there from
    // the "test" quest; overwriting lets one test load the same name twice.
    if (questName != "test") {
      for (const char* file : {"batch.xml", "layers.xml", "page0.png"}) {
        std::filesystem::create_directories(Assets().Root() / ("assets/quests/quest_" + questName + "/room"));
        std::filesystem::copy_file(Assets().Root() / "assets/quests/quest_test/room" / file,
                                   Assets().Root() / ("assets/quests/quest_" + questName + "/room/") / file,
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    auto host = std::make_unique<FakeBuild>(questName);
    FakeBuild& made = *host;
    quest_ = std::move(host);
    // A failed load is reported here but does not stop the test, so the first failure in the log
    // is the one to read.
    EXPECT_TRUE(quest_->LoadQuest());
    return made;
  }
  // Only valid after LoadBuild: the cast is dereferenced without a check.
  CBuildView& Build() { return *CastByTag<CBuildView>(quest_->GetView("room")); }
};

}  // namespace world_test
