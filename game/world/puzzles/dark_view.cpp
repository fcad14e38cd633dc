#include "game/world/puzzles/dark_view.h"

#include "engine/assets/batch.h"
#include "engine/math/logical_screen.h"
#include "engine/strings/flag_text.h"
#include "engine/util/content_range.h"
#include "engine/util/number_in_range.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/log.h"
#include "ui/cursors.h"

namespace {

constexpr int32_t kDarknessVertices = 24;

// The flag read as a number, truncated to a whole number of pixels; held to the pixel
// range, because "nan" or "1e30" would make the truncation undefined.
float WholeNumberFlag(const std::string& text, const char* what) {
  return static_cast<float>(ReadWholeNumberInRange(text, -kMaxContentPixels, kMaxContentPixels, what));
}

// Two triangles: lower-left, upper-left, upper-right; upper-right, lower-right, lower-left.
void WriteQuad(TVertex* out, float left, float top, float width, float height) {
  const uint32_t black = PackColour(0, 0, 0, 255);
  const float right = left + width, bottom = top + height;
  const TVertex corners[6] = {
      {left, bottom, 0, black, 0, 0},  {left, top, 0, black, 0, 0},     {right, top, 0, black, 0, 0},
      {right, top, 0, black, 0, 0},    {right, bottom, 0, black, 0, 0}, {left, bottom, 0, black, 0, 0},
  };
  for (int i = 0; i < 6; ++i) out[i] = corners[i];
}

}  // namespace

CDarkView::CDarkView(TXmlNode& element, CQuestHost* quest) {
  darkness_.vertices = new TVertex[kDarknessVertices]();
  darkness_.count = kDarknessVertices;
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) {
    if (name != "id") SetFlag(name, value);
  }
  element.ResetAttributes();
  kind_ = "DARK";
  quest_ = quest;
  if (quest_) quest_->SetViewUnderConstruction(this);
  SetName(element.GetAttribute("name"));
  type_ = element.GetAttribute("type");
  if (type_ == "base") {
    SetRect(kScreenRect);
  } else if (type_ == "child") {
    SetRect(TRect(112, 84, 912, 684));
  }
  UpdateRect();
  atlas_ = quest_ ? quest_->GetBatch(GetName()) : nullptr;
  LoadView(element, quest);
  litWidth_ = WholeNumberFlag(GetFlag("x"), "dark view x");
  litHeight_ = WholeNumberFlag(GetFlag("y"), "dark view y");
  cursorSeen_ = torch_ = StoredCursor();
  if (lamp_.IsSet()) BuildDarkness();
  // A "tex" that names no layer leaves the room without a background, rather than
  // copying a picture that is not there.
  const std::string tex = element.GetAttribute("tex");
  if (const TBatchImage* layer = GetLayer(tex)) {
    layer->CopyWithPic(background_);
  } else {
    LogError("Dark view '%s': no layer '%s' for its background; it has none", GetName().c_str(), tex.c_str());
  }
  const std::string back = element.GetAttribute("back");
  if (!back.empty()) {
    if (const TBatchImage* layer = GetLayer(back)) layer->CopyWithPic(back_);
  }
  buttonDown_ = false;
}

CDarkView::~CDarkView() {
  delete[] darkness_.vertices;
  darkness_.vertices = nullptr;
  lamp_ = nullptr;
}

void CDarkView::CreateEntities(TXmlNode& element) {
  if (element.GetAttribute("id") == "lamp") return;
  CView::CreateEntities(element);
}

void CDarkView::LoadView(TXmlNode& element, CQuestHost* quest) {
  CView::LoadView(element, quest);
  if (FlagFromText(GetFlag("done"), false)) return;
  // Without its picture the lamp would be made from nothing: the room stays lit instead.
  const TBatchImage* torch = GetLayer("lampa");
  if (!torch) {
    LogError("Dark view '%s': no layer 'lampa' for its lamp; the view stays lit", GetName().c_str());
    return;
  }
  auto* lamp = new CEntity("lamp", *torch, this);
  lamp_ = lamp;
  entities_.push_back(lamp);
  lamp->SetPick(false);
}

void CDarkView::Update(float dt) {
  // The torch also follows the pointer's own position, not only the moves the view is
  // given: the view takes no move before the first one after the player comes in, nor
  // while the pointer rests over a way whose cursor already shows, and the torch stayed
  // behind (in the corner on arrival), leaving dark the way the player came through.
  const TPoint cursor = StoredCursor();
  if (!(cursor == cursorSeen_)) {
    cursorSeen_ = cursor;
    torch_ = cursor;
  }
  CView::Update(dt);
  if (lamp_.IsSet()) BuildDarkness();
}

bool CDarkView::OnMouseMove(const TPoint& point) {
  torch_ = point;
  return CView::OnMouseMove(point);
}

void CDarkView::DrawOver() {
  if (!lamp_.IsSet()) return;
  // No device before start-up or after shutdown: nothing to draw the darkness with, and
  // drawing would call through null.
  if (TRenderDevice* device = GetRenderDevice()) {
    GpuBindTexture(nullptr);
    device->SetBlendMode(0);
    device->DrawVertexBuffer(&darkness_, kTriangleList, 0, 8);
  }
  lamp_->Draw();
}

TPoint CDarkView::StoredCursor() const {
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  return FromScreen(TPoint(x - GetAbsRect().left, y - GetAbsRect().top));
}

void CDarkView::BuildDarkness() {
  const float cx = static_cast<float>(torch_.x), cy = static_cast<float>(torch_.y);
  const float w = litWidth_, h = litHeight_;
  const float W = static_cast<float>(GetRect().right - GetRect().left);
  const float H = static_cast<float>(GetRect().bottom - GetRect().top);
  const float quads[4][4] = {
      {cx - w / 2, 0, w, cy - h / 2},
      {0, 0, cx - w / 2, H},
      {cx - w / 2, cy + h / 2, w, H - (cy + h / 2)},
      {cx + w / 2, 0, W - (cx + w / 2), H},
  };
  for (int i = 0; i < 4; ++i) {
    WriteQuad(darkness_.vertices + i * 6, quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
    if (lamp_.IsSet()) lamp_->DragCentreTo(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
  }
}
