// The map's script functions, its hooks and the dispatch of its deferred requests.
#include <algorithm>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/map/game_map.h"

#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/loaders/cross_loader.h"
#include "game/screens/loaders/movie_loader.h"
#include "game/screens/map/map_location.h"
#include "game/screens/results/report_window.h"
#include "platform/runtime/log.h"
#include "ui/script/script_binding.h"
#include "ui/script/script_limits.h"
#include "ui/script/script_pool.h"
#include "ui/window_fader.h"

namespace {

TWindowFader* NewFader(const char* windowFile) { return new TWindowFader(windowFile, "effects/fade.xml"); }

}  // namespace

void CGameMap::RegisterScriptFunctions(TScriptPool& pool, CGameMap* map) {
  RegisterQueuingScriptFunction(pool, "ShowFilm", map, &CGameMap::ShowFilm);
  RegisterQueuingScriptFunction(pool, "ShowResult", map, &CGameMap::ShowResult);
  RegisterScriptFunction(pool, "SetValue", map, &CGameMap::SetValue);
  RegisterScriptFunction(pool, "SetStr", map, &CGameMap::SetStr);
  RegisterScriptFunction(pool, "GetValue", map, &CGameMap::GetValue);
  RegisterQueuingScriptFunction(pool, "News", map, &CGameMap::News);
  RegisterQueuingScriptFunction(pool, "ModalTextMessage", map, &CGameMap::ModalTextMessage);
  RegisterScriptFunction(pool, "SetActor", map, &CGameMap::SetActor);
  RegisterQueuingScriptFunction(pool, "LoadMap", map, &CGameMap::LoadMap);
  RegisterScriptFunction(pool, "IsCompleted", map, &CGameMap::IsCompleted);
  RegisterQueuingScriptFunction(pool, "RunWindow", map, &CGameMap::RunWindow);
}

void RunMapScript(CGameMap* map, const std::string& text) {
  // Without a map the text is logged, not run: its functions called into a null map.
  if (!map) {
    LogInfo("Map script: no map to run \"%s\" on", text.c_str());
    return;
  }
  // The functions come first here: the text calls them as it runs.
  TScriptPool passing(1, "map message");
  CGameMap::RegisterScriptFunctions(passing, map);
  passing.Load(text);
}

bool CGameMap::CallHook(const std::string& hook, const std::string& first, const std::string& second) {
  if (!script_) return false;
  return FlagFromText(script_->CallHook(hook, {first, second}), false);
}

bool CGameMap::QueueByWhen(const TEvent& event, const std::string& when, bool closersAllowed) {
  if (when.empty()) return false;
  const bool toClosers = when == "close";
  if (when != "open" && !(toClosers && closersAllowed)) return true;
  if (!events_->Queue(event, toClosers))
    RefuseScriptRequest(
        FormatString("%s event for '%s' refused: the map's queue keeps %zu bytes, its cap is %zu bytes and %zu events",
                     event.type.c_str(), when.c_str(), events_->KeptBytes(), kScriptQueueCap, kScriptQueueItemCap));
  return true;
}

void CGameMap::RunPendingAction(const TEvent& event) {
  if (event.type == "LuaWindow") {
    RunWindow(event.Param(0), "");
  } else if (event.type == "ShowFilm") {
    ShowFilm(event.Param(0), event.parameters.size() >= 2 ? event.Param(1) : std::string(), "");
  } else if (event.type == "ModalText") {
    ModalTextMessage(event.Param(0), "");
  } else if (event.type == "News") {
    News(event.Param(0), event.Param(1), event.Param(2), "");
  } else if (event.type == "ShowResult") {
    ShowResult(event.Param(0), "");
  }
}

bool CGameMap::OnTutorConfirm(const std::string& answer) {
  if (answer == "yes") {
    if (TGameProgress* progress = GetGameProgress()) progress->SetAllowTutor(true);
  }
  return true;
}

void CGameMap::ShowFilm(std::string film, std::string second, std::string when) {
  TEvent event("ShowFilm");
  event.parameters.push_back(film);
  if (!second.empty()) event.parameters.push_back(second);
  if (QueueByWhen(event, when, true)) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  new CMovieLoader(film, second);
}

void CGameMap::ShowResult(std::string restaurant, std::string when) {
  TEvent event("ShowResult");
  event.parameters.push_back(restaurant);
  // Each day played asks for the report; one waiting report of a restaurant covers them
  // all (a second would open over the first and show nothing left to pay).
  if (when == "open")
    for (const TEvent& queued : events_->Openers())
      if (queued.type == event.type && queued.parameters == event.parameters) return;
  if (QueueByWhen(event, when, false)) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  events_->SetPending(event);
  TWindowFader* fader = NewFader("effects/window.xml");
  auto* report = new CReportWindow(restaurant);
  // Cleared once the report is paid: left pending, the next entering opened it again, empty.
  report->SetOnSettled([map = TSafePointer<TWindow*>(this)] {
    auto* self = CastByTag<CGameMap>(map.Get());
    if (self && self->events_->GetPending().type == "ShowResult") self->events_->ClearPending();
  });
  report->Show(fader, "popup");
  fader->Show();
}

void CGameMap::SetValue(std::string id, std::string key, std::string value) {
  CBaseLocation* location = FindElement(id);
  if (!location) return;
  // What the script stores for a location is held to a cap, as its own memory is: a script
  // looping on SetValue grew the map's memory and its save without end.
  const std::string old = location->GetValue(key);
  const size_t after = StoredBytesAfterSet(location->StoredValueBytes(), key, old, value);
  if (value.size() > old.size() && after > kScriptStoredValueCap) {
    RefuseScriptRequest(
        FormatString("SetValue('%.64s', '%.64s') refused: the location would keep %zu bytes, over its cap of %zu",
                     id.c_str(), key.c_str(), after, kScriptStoredValueCap));
    return;
  }
  location->SetValue(key, value);
}

void CGameMap::SetStr(std::string key, std::string value) {
  TSettings* settings = GetSettingsStore();
  if (!settings) return;
  // The store's own keys are not the script's: an owner record or a key list written by
  // a script replaced the player's name or the list of values that keep backups.
  if (TSettings::IsStoreKeptKey(key)) {
    RefuseScriptRequest(FormatString("SetStr('%.64s') refused: the save keeps that key for itself", key.c_str()));
    return;
  }
  // The player's file keeps what the script stores there, start after start: the store
  // refuses a value that would take it past its bound (unbounded, the file grew with
  // every start), and a key or value holding a NUL, which the file cannot read back.
  std::string refusal;
  if (!settings->SetUserString(key, value, &refusal))
    RefuseScriptRequest(FormatString("SetStr('%.64s') refused: %s", PrintableText(key).c_str(), refusal.c_str()));
}

std::string CGameMap::GetValue(std::string id, std::string key) {
  CBaseLocation* location = FindElement(id);
  return location ? location->GetValue(key) : std::string();
}

void CGameMap::News(std::string head, std::string text, std::string pic, std::string when) {
  // What a news dialog cannot show is neither kept in the queue nor laid out: a huge
  // text filled the queue and the save.
  head = Utf8Prefix(head, kScriptMessageNameBytes);
  text = Utf8Prefix(text, kScriptMessageTextBytes);
  pic = Utf8Prefix(pic, kScriptMessageNameBytes);
  TEvent event("News");
  event.parameters = {head, text, pic};
  if (QueueByWhen(event, when, true)) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  events_->SetPending(event);
  TWindowFader* fader = NewFader("effects/window.xml");
  auto* news = new CNews;
  news->Show(fader, "popup");
  news->SetText(head, "head");
  news->SetText(text, "text");
  news->SetPicture(pic, "pic");
  news->SetResultName(head);
  TRect rect = news->GetRect();
  rect.top -= 100;
  rect.bottom -= 100;
  news->SetRect(rect);
  news->UpdateRect();
  fader->Show();
}

void CGameMap::ModalTextMessage(std::string text, std::string when) {
  text = Utf8Prefix(text, kScriptMessageTextBytes);
  TEvent event("ModalText");
  event.parameters.push_back(text);
  if (QueueByWhen(event, when, true)) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  events_->SetPending(event);
  TWindowFader* fader = NewFader("effects/window.xml");
  auto* message = new CModalTextMessage("effects/modal_text_map.xml");
  message->Show(fader, "popup");
  message->SetText(text, "text");
  message->SetText("press", "press");
  message->SetPicture(actor_, "pic");
  message->SetResultName(text);
  actor_ = "candy";
  fader->Show();
}

void CGameMap::LoadMap(std::string map) {
  if (FindChild("loader")) return;
  // An empty name lets the player choose; an unknown one would fly to a black map.
  if (!map.empty() && !MapExists(map)) {
    LogError("Map '%s': LoadMap('%.64s') refused: there is no such map", mapName_.c_str(), map.c_str());
    return;
  }
  ChargeScriptWork(kScriptOpenerInstructions);
  auto* loader = new CCrossLoader(this);
  if (!map.empty()) loader->GoTo(map);
}

std::string CGameMap::IsCompleted(std::string id) {
  auto* restaurant = CastByTag<CLocation>(FindElement(id));
  return restaurant && restaurant->AllLevelsPassed() ? "true" : "false";
}

void CGameMap::RunWindow(std::string kind, std::string when) {
  TEvent event("LuaWindow");
  event.parameters.push_back(kind);
  if (QueueByWhen(event, when, false)) return;
  if (kind != "tutor") return;
  ChargeScriptWork(kScriptOpenerInstructions);
  TWindowFader* fader = NewFader("effects/window_menu.xml");
  auto* confirm = new CConfirmMenu([this](const std::string& answer) { return OnTutorConfirm(answer); });
  confirm->Setup(fader, "tutorconfirm");
  confirm->SetName("popup");
  confirm->SetResultName("tutorconfirm");
  fader->Show();
}
