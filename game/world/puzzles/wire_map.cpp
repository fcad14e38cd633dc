/*
 * Runs a puzzle in which wires on a grid are bent by corner pieces until their free ends reach
 * their targets. A wire's state is its list of cells: the source, the corners laid so far, and
 * last the edge cell it runs to. Clicks change that list through InsertCorner or Truncate, and
 * Rebuild then makes the drawn pieces from it again, asking the map about dots and about other
 * wires' corners. Update reads the pieces to set the hover light and the connected flag, and the
 * map calls its script while its wires are connected.
 */
#include "game/world/puzzles/wire_map.h"

#include "anim/models/sprite_anim_model.h"
#include "engine/util/content_range.h"
#include "engine/util/replace_all.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/container.h"
#include "game/world/entity.h"
#include "game/world/lua_text.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"

namespace {

// Equal values give -1, and a loop that steps until it meets its target would then run away from
// it, so Rebuild calls this only for cells that differ.
int32_t StepToward(int32_t from, int32_t to) { return to > from ? 1 : -1; }

// The element's file, for messages about its numbers.
std::string MapFileOf(const CView* view) { return view ? "view " + view->GetName() : std::string("wire map"); }

// Writes the attributes and children of `from` into `to`, an element of a tree being
// built (a copied record would not become part of that tree).
void WriteElementInto(TXmlNode& from, TXmlNode& to) {
  std::string name, value;
  // The element keeps its own reading position: it is reset here so that the walk starts at the
  // first attribute, and again afterwards for the next reader.
  from.ResetAttributes();
  while (from.NextAttribute(name, value)) to.SetAttribute(name, value);
  from.ResetAttributes();
  for (TXmlNode& child : ChildElements(from)) WriteElementInto(child, *to.AddChild(child.name));
  from.ResetChildren();
}

CEntity* HeldEntity(const CView* view) {
  CQuestHost* quest = view ? view->GetQuest() : nullptr;
  return quest ? quest->GetHand() : nullptr;
}

}  // namespace

std::string WireImageName(int32_t kind) {
  switch (kind) {
    case kWireStraightH: return "h";
    case kWireStraightV: return "v";
    case kWireCornerLU: return "lu";
    case kWireCornerRU: return "ru";
    case kWireCornerLD: return "ld";
    case kWireCornerRD: return "rd";
    default: return std::string();
  }
}

// ---- segment ----------------------------------------------------------------------

CWireMap::CSegment::CSegment(CWireMap* owner, const std::string& type, int32_t kind, float left, float top)
    : x(left), y(top), map(owner) {
  animator = std::make_unique<CAnimator>();
  CQuestHost* quest = map->GetView() ? map->GetView()->GetQuest() : nullptr;
  animator->SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator->Load("effects/wire_segment.xml", false);
  const std::string image = WireImageName(kind);
  CSpriteAnimModel* segment = FindSpriteModel(animator.get(), "segment");
  CSpriteAnimModel* light = FindSpriteModel(animator.get(), "segment_light");
  // A "red" wire's left-up corner uses "images/red_lu", and its glow uses "images/light_lu", which
  // is shared by wires of any type.
  if (segment) segment->SetTexture("images/" + type + "_" + image);
  if (light) light->SetTexture("images/light_" + image);
  // Without its wire picture a piece has no size: it takes its cell's, or nothing could
  // be hovered or clicked and the puzzle could never be solved.
  w = segment && segment->GetWidth() > 0 ? static_cast<float>(segment->GetWidth()) : map->CellWidth();
  h = segment && segment->GetHeight() > 0 ? static_cast<float>(segment->GetHeight()) : map->CellHeight();
  for (CSpriteAnimModel* sprite : {segment, light}) {
    if (!sprite) continue;
    sprite->SetSourceRect(0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h));
    sprite->pos.SetValue(TVec2(x + w / 2, y + h / 2));
  }
  animator->Update(0.0f);
}

bool CWireMap::CSegment::Contains(const TPoint& point) const {
  const auto px = static_cast<float>(point.x), py = static_cast<float>(point.y);
  // The borders count as inside, so a point on the line between two touching pieces belongs to
  // both.
  return px >= x && px <= x + w && py >= y && py <= y + h;
}

// The middle is used because a picture may be larger than its cell. With cells 40 wide, a picture
// 50 wide has its middle at 25, still in its own cell; one 80 wide would report the next column.
TPoint CWireMap::CSegment::Cell() const { return map->CellOf(x + w / 2, y + h / 2); }

// ---- wire -------------------------------------------------------------------------

CWireMap::CWire::CWire(CWireMap* map, const std::string& type, int32_t sourceRow, int32_t sourceColumn,
                       int32_t targetRow, int32_t targetColumn)
    : map_(map),
      targetRow_(targetRow),
      targetColumn_(targetColumn),
      sourceRow_(sourceRow),
      sourceColumn_(sourceColumn),
      type_(type) {
  // The source acts as a corner whose upward arm starts the wire.
  AppendWithEdge(TWireCell{sourceRow_, sourceColumn_, kWireCornerLU, kWireAxisV, nullptr});
}

// Keeps the rule the other methods rely on: the list ends with the source or a corner, followed by
// one edge cell that holds no piece. The former edge cell must already be gone when this is
// called.
void CWireMap::CWire::AppendWithEdge(const TWireCell& cell) {
  cells_.push_back(cell);
  cells_.push_back(EdgeCellOf(cell));
  Rebuild();
}

// The corner pieces a wire made belong to it: without this they were never freed.
CWireMap::CWire::~CWire() {
  for (TWireCell& cell : cells_) {
    delete cell.piece;
    cell.piece = nullptr;
  }
}

// Finds where the wire ends if nothing more bends it. The axis tells which arm of the corner it
// leaves by, and the kind tells the direction: a right-down corner at row 4, column 3 gives row 4,
// column 8 on the horizontal axis, and row 8, column 3 on the vertical one.
CWireMap::TWireCell CWireMap::CWire::EdgeCellOf(const TWireCell& cell) const {
  TWireCell edge = cell;
  edge.kind = 0;
  edge.piece = nullptr;
  const bool leftOrUp = cell.kind == kWireCornerLU || (cell.axis == kWireAxisH ? cell.kind == kWireCornerLD
                                                                               : cell.kind == kWireCornerRU);
  const bool rightOrDown = cell.kind == kWireCornerRD || (cell.axis == kWireAxisH ? cell.kind == kWireCornerRU
                                                                                  : cell.kind == kWireCornerLD);
  if (cell.axis == kWireAxisH) {
    if (leftOrUp) edge.column = 0;
    if (rightOrDown) edge.column = kGridCells - 1;
  } else if (cell.axis == kWireAxisV) {
    if (leftOrUp) edge.row = 0;
    if (rightOrDown) edge.row = kGridCells - 1;
  }
  return edge;
}

// The piece is added in either case. The result is true when its cell is off the grid or holds
// another wire's source or corner, and the caller decides whether to cut the wire.
bool CWireMap::CWire::AddPiece(int32_t kind, int32_t row, int32_t column, int32_t leg, bool vertex) {
  auto piece = std::make_unique<CSegment>(map_, type_, kind, map_->OriginX() + column * map_->CellWidth(),
                                          map_->OriginY() + row * map_->CellHeight());
  piece->leg = leg;
  piece->vertex = vertex;
  pieces_.push_back(std::move(piece));
  return !InGrid(row, column) || map_->IsBlockedFor(this, row, column);
}

// Makes the pieces again from the cells, leg by leg: first the straights between two cells, then
// the piece on the cell the leg starts from, and at the end the free end. A source at row 6,
// column 2 with a right-down corner at row 3 gives straights in rows 5 and 4, the source,
// straights in columns 3 to 7, the corner, and the end in column 8.
void CWireMap::CWire::Rebuild() {
  pieces_.clear();
  const auto n = static_cast<int32_t>(cells_.size());
  for (int32_t o = 0; o + 1 < n; ++o) {
    const TWireCell from = cells_[o], to = cells_[o + 1];
    bool blocked = false;
    // Two cells of one leg may be the same cell (a source on the edge row): no straights.
    if (from.row == to.row && from.column != to.column) {
      const int32_t step = StepToward(from.column, to.column);
      for (int32_t c = from.column + step; c != to.column; c += step)
        blocked |= AddPiece(kWireStraightH, from.row, c, o, false);
    } else if (from.column == to.column && from.row != to.row) {
      const int32_t step = StepToward(from.row, to.row);
      for (int32_t r = from.row + step; r != to.row; r += step)
        blocked |= AddPiece(kWireStraightV, r, from.column, o, false);
    }
    blocked |= AddPiece(o == 0 ? kWireStraightV : from.kind, from.row, from.column, o, true);
    // The newest corner is taken off into the hand and the wire is built again without it. That
    // nested call has already replaced the cells and pieces, so this one must return at once. Each
    // round loses a corner, and a wire with only its source is left as it is, so the recursion
    // ends.
    if (blocked && n > 2) {
      Truncate(n - 2, true);
      return;
    }
  }
  if (n >= 2) {
    const TWireCell& last = cells_[n - 1];
    const TWireCell& before = cells_[n - 2];
    if (last.row != before.row || last.column != before.column) {
      if (!InGrid(last.row, last.column) && n > 2) {
        Truncate(n - 2, true);
        return;
      }
      // The result is ignored here: the free end may lie on another wire's corner without the wire
      // being cut back. When the last two cells are the same, no end piece is made.
      AddPiece(before.axis == kWireAxisV ? kWireStraightV : kWireStraightH, last.row, last.column, n - 2, true);
    }
  }
  bool running = true;
  // The first piece on a dot and those after it in the list become inactive: they are not drawn,
  // lit or clickable, and an inactive last piece cannot connect.
  for (const std::unique_ptr<CSegment>& piece : pieces_) {
    piece->active = running;
    const TPoint cell = piece->Cell();
    if (map_->HasDotAt(cell.y, cell.x)) {
      running = false;
      piece->active = false;
    }
  }
}

// The source cannot be cut away, since a count below 1 is refused. When the count leaves just the
// edge cell to drop, the same edge is appended again and the call amounts to a rebuild.
void CWireMap::CWire::Truncate(int32_t count, bool toHand) {
  if (count < 1 || count >= static_cast<int32_t>(cells_.size())) return;
  if (toHand && cells_[count].piece) {
    CEntity* taken = cells_[count].piece;
    // The cell lets go of the corner first, or the loop below would also give it back to its home
    // while it is in the hand.
    cells_[count].piece = nullptr;
    taken->SetState(kEntityInView);
    taken->TakeToHand();
  }
  cells_.pop_back();
  while (static_cast<int32_t>(cells_.size()) > count) {
    CEntity* piece = cells_.back().piece;
    cells_.pop_back();
    if (piece) map_->GiveBack(piece);
  }
  cells_.push_back(EdgeCellOf(cells_.back()));
  Rebuild();
}

void CWireMap::CWire::GiveBackAll() { Truncate(1, false); }

// Cuts the wire behind the given leg's start, sends the corners found there home and lays the held
// one as the new last corner. With an empty hand it returns before anything has changed.
void CWireMap::CWire::InsertCorner(int32_t leg, int32_t row, int32_t column, int32_t kind, int32_t axis) {
  CQuestHost* quest = map_->GetView() ? map_->GetView()->GetQuest() : nullptr;
  CEntity* held = quest ? quest->GetHand() : nullptr;
  if (!held) return;
  while (static_cast<int32_t>(cells_.size()) > leg + 1) {
    CEntity* piece = cells_.back().piece;
    cells_.pop_back();
    if (piece) map_->GiveBack(piece);
  }
  // The hand must be empty before the corner is appended, because a blocked cell makes Rebuild put
  // that same corner straight back into it.
  quest->ReleaseHand();
  const TBatchImage* picture = held->GetModel();
  const float w = picture ? static_cast<float>(picture->width) : 0.0f;
  const float h = picture ? static_cast<float>(picture->height) : 0.0f;
  // The half sizes turn a top left position into a centre, so the picture starts 6 pixels left of
  // its cell and 1 below its top. With the origin at 100, cells 40 wide, column 3 and a picture 50
  // wide, the centre is 100 + 120 + 25 - 6 = 239.
  held->MoveCentreTo(map_->OriginX() + column * map_->CellWidth() + w * 0.5f - 6.0f,
                     map_->OriginY() + row * map_->CellHeight() + h * 0.5f + 1.0f);
  AppendWithEdge(TWireCell{row, column, kind, axis, held});
}

// A corner fits when one of its arms points back along the leg it is laid on. A leg leaving a
// right-up corner horizontally runs right, so the next corner needs a left arm: left-up or
// left-down. The source's leg runs up, so it takes left-down or right-down.
bool CWireMap::CWire::Fits(const CSegment& piece, int32_t k) const {
  if (piece.leg < 0 || piece.leg >= static_cast<int32_t>(cells_.size())) return false;
  const TWireCell& cell = cells_[piece.leg];
  const bool horizontal = cell.axis == kWireAxisH;
  switch (cell.kind) {
    case kWireCornerLU:
      return horizontal ? (k == kWireCornerRU || k == kWireCornerRD) : (k == kWireCornerLD || k == kWireCornerRD);
    case kWireCornerRU:
      return horizontal ? (k == kWireCornerLU || k == kWireCornerLD) : (k == kWireCornerLD || k == kWireCornerRD);
    case kWireCornerLD:
      return horizontal ? (k == kWireCornerRU || k == kWireCornerRD) : (k == kWireCornerLU || k == kWireCornerRU);
    case kWireCornerRD:
      return horizontal ? (k == kWireCornerLU || k == kWireCornerLD) : (k == kWireCornerLU || k == kWireCornerRU);
    default:
      return k != 0;
  }
}

bool CWireMap::CWire::IsLaidVertex(size_t i) const {
  const CSegment& piece = *pieces_[i];
  if (!piece.vertex) return false;
  if (i + 1 < pieces_.size()) return true;
  // A corner on the grid's edge turning off it leaves the wire no free end: its own piece
  // is the last one. Taken for the free end, it could never be clicked off again, and a
  // second corner could be laid on top of it.
  const size_t n = cells_.size();
  // A source on the edge row also has two equal cells, but with no corner laid its piece still
  // counts as the free end and can take one.
  return n > 2 && cells_[n - 1].row == cells_[n - 2].row && cells_[n - 1].column == cells_[n - 2].column;
}

// Takes a corner off or lays one, at the first active piece under the point that allows it. Taking
// off the corner at cell 2 puts it into the hand and sends the later ones home. False means that
// nothing changed and the click may go to another wire.
bool CWireMap::CWire::Click(const TPoint& point, CEntity* held) {
  const int32_t k = CornerKindOf(held);
  const auto n = static_cast<int32_t>(cells_.size());
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const CSegment& piece = *pieces_[i];
    if (!piece.active || !piece.Contains(point)) continue;
    if (IsLaidVertex(i)) {
      if (k == 0 && piece.leg != 0) {
        Truncate(piece.leg, true);
        return true;
      }
      continue;
    }
    if (!Fits(piece, k)) continue;
    // The leg and cell are copied now because Truncate rebuilds the wire, which destroys the piece
    // referred to here.
    const int32_t leg = piece.leg;
    const TPoint cell = piece.Cell();
    // A corner turns the wire, so the new leg runs along the other axis.
    const int32_t axis = cells_[leg].axis == kWireAxisH ? kWireAxisV : kWireAxisH;
    if (leg != n - 2) Truncate(leg + 1, false);
    InsertCorner(leg, cell.y, cell.x, k, axis);
    return true;
  }
  return false;
}

bool CWireMap::CWire::HasPieceAt(const TPoint& point) const {
  for (const std::unique_ptr<CSegment>& piece : pieces_)
    if (piece->Contains(point)) return true;
  return false;
}

bool CWireMap::CWire::BlocksCell(int32_t row, int32_t column) const {
  for (size_t i = 0; i + 1 < cells_.size(); ++i)
    if (cells_[i].row == row && cells_[i].column == column) return true;
  return false;
}

// Uses the same tests as Click for laying a corner, so the wire lights up when the held corner
// would fit under the pointer. With an empty hand it stays dark.
void CWireMap::CWire::Update(float dt) {
  const CView* view = map_->GetView();
  const TPoint pointer = view ? view->GetLastMousePoint() : TPoint(0, 0);
  const int32_t k = CornerKindOf(HeldEntity(view));
  hover_ = false;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const CSegment& piece = *pieces_[i];
    if (!piece.active || !piece.Contains(pointer) || IsLaidVertex(i)) continue;
    if (Fits(piece, k)) hover_ = true;
  }
  for (const std::unique_ptr<CSegment>& piece : pieces_) piece->animator->Update(dt);
  for (const std::unique_ptr<CSegment>& piece : pieces_) {
    // The animation is switched only when the light changes, as naming it on each frame could
    // start it over. Rebuilt pieces begin unlit and catch up here.
    if (!piece->active || piece->lit == hover_) continue;
    piece->animator->SetAnimation(hover_ ? "go" : "stop");
    piece->lit = hover_;
  }
  if (!pieces_.empty()) {
    const CSegment& last = *pieces_.back();
    const TPoint cell = last.Cell();
    // An inactive last piece means a dot has cut the wire, so lying on the target is not enough.
    // The flag follows a click only at the next update.
    connected_ = last.active && cell.y == targetRow_ && cell.x == targetColumn_;
  }
}

void CWireMap::CWire::Draw() {
  // The corner entities are drawn first, so the wire's own pieces lie over them.
  for (const TWireCell& cell : cells_)
    if (cell.piece) cell.piece->Draw();
  for (const std::unique_ptr<CSegment>& piece : pieces_)
    if (piece->active) piece->animator->Draw();
}

// ---- map --------------------------------------------------------------------------

CWireMap::CWireMap(TXmlNode& element, CView* view) : view_(view) {
  kind_ = "WIRES";
  element_ = std::make_unique<TXmlNode>();
  // Save writes this copy back, so it is taken before the children are read.
  element_->CopyFrom(element);
  const std::string file = MapFileOf(view_);
  // Content numbers are clamped (and logged) to what a pixel position can hold: a huge
  // one would overflow the cell sums and their cast back to whole cells.
  auto pixels = [&](const char* attribute) {
    return static_cast<float>(
        ClampContentPixels(StringToInt(element.GetAttribute(attribute)), file, "WIRES", attribute));
  };
  // The origin and cell size must be known before the WIRE children are read, because a wire lays
  // out its first pieces in its constructor.
  originX_ = pixels("x");
  originY_ = pixels("y");
  cellWidth_ = pixels("size_x");
  cellHeight_ = pixels("size_y");
  const TBatchImage* after = view_ ? view_->GetLayer(element.GetAttribute("after")) : nullptr;
  // The map lies one level above the layer named by "after", or on level 1 when there is no such
  // layer.
  level_ = (after ? after->level : 0) + 1;

  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("WIRE")) {
      // A source far off the grid made one piece, each with its own animator, for every
      // cell between it and the grid, and the load hung: it is held one grid beyond each edge.
      auto source = [&](const char* attribute) {
        return ClampContentNumber(StringToInt(child.GetAttribute(attribute)), -kGridCells, 2 * kGridCells - 1, file,
                                  "WIRES WIRE", attribute);
      };
      const int32_t row = source("row1");
      const int32_t column = source("col1");
      // An off-grid source is logged: its wire can take no corner, which would otherwise
      // pass unseen.
      if (!InGrid(row, column))
        LogError("%s: WIRES WIRE source row1=%d col1=%d is outside the %dx%d grid; the wire can take no corner",
                 file.c_str(), row, column, kGridCells, kGridCells);
      wires_.push_back(std::make_unique<CWire>(this, child.GetAttribute("type"), row, column,
                                               StringToInt(child.GetAttribute("row2")),
                                               StringToInt(child.GetAttribute("col2"))));
    } else if (child.IsName("DOT")) {
      ReadDot(child);
    } else if (child.IsName("SCRIPT")) {
      // One pass can leave a new match behind, hence the loop: "= = =" becomes "== =" and then
      // "===".
      std::string text = child.GetContent();
      while (text.find("= =") != std::string::npos) ReplaceAll(text, "= =", "==");
      // The script was given a pointer to the text, so the old one must go before the text is
      // replaced. With several SCRIPT children the last one stays.
      script_.reset();
      scriptText_ = EntityScriptPrefix(id_, view_ ? view_->GetName() : std::string()) + text;
      script_ = std::make_unique<TMScript<CQuestHost>>(view_ ? view_->GetQuest() : nullptr, &scriptText_, 1,
                                                        "wire map of '" + (view_ ? view_->GetName() : "") + "'");
    }
  }
  element.ResetChildren();
  // The dots appeared after some wires were built: cut them now, or a wire built
  // through a dot before it was read would stay uncut there.
  for (std::unique_ptr<CWire>& wire : wires_) wire->Truncate(1, false);
}

CWireMap::~CWireMap() {
  ClearSafePointers();
  wires_.clear();
  dots_.clear();
  script_.reset();
}

void CWireMap::ReadDot(TXmlNode& element) {
  TDot dot;
  dot.row = StringToInt(element.GetAttribute("i"));
  dot.column = StringToInt(element.GetAttribute("j"));
  const TBatchImage* picture = view_ ? view_->GetLayer(element.GetAttribute("dot")) : nullptr;
  const TBatchImage none(view_ ? view_->GetAtlas() : nullptr, "", 0, 0, 0, 0);
  dot.entity = std::make_unique<CEntity>(FormatString("%d", static_cast<int>(dots_.size())), picture ? *picture : none,
                                         view_);
  // The dot is centred on its cell and then moved 2 right and 5 down: with the origin at 100,
  // cells 40 wide and column 3, its centre is at 100 + 140 + 2 = 242.
  dot.entity->MoveCentreTo(originX_ + (dot.column + 0.5f) * cellWidth_ + 2.0f,
                           originY_ + (dot.row + 0.5f) * cellHeight_ + 5.0f);
  dots_.push_back(std::move(dot));
}

bool CWireMap::InGrid(int32_t row, int32_t column) {
  return row >= 0 && row < kGridCells && column >= 0 && column < kGridCells;
}

// The fraction is dropped: with the origin at 100 and cells 40 wide, x 230 gives 3.25 and so
// column 3.
TPoint CWireMap::CellOf(float px, float py) const {
  // A zero cell size (a map without "size_x" or "size_y") would divide by zero: every point is cell 0.
  const int32_t column = cellWidth_ != 0.0f ? static_cast<int32_t>((px - originX_) / cellWidth_) : 0;
  const int32_t row = cellHeight_ != 0.0f ? static_cast<int32_t>((py - originY_) / cellHeight_) : 0;
  return TPoint(column, row);
}

bool CWireMap::HasDotAt(int32_t row, int32_t column) const {
  for (const TDot& dot : dots_)
    if (dot.row == row && dot.column == column) return true;
  return false;
}

// Only sources and corners block. Straights and free ends do not, so wires may cross.
bool CWireMap::IsBlockedFor(const CWire* wire, int32_t row, int32_t column) const {
  for (const std::unique_ptr<CWire>& other : wires_)
    if (other.get() != wire && other->BlocksCell(row, column)) return true;
  return false;
}

// The id is searched for the letters anywhere in it, so a chance match counts too: "gold_lu"
// contains "ld" and gives 5, not 3.
int32_t CWireMap::CornerKindOf(const CEntity* entity) {
  if (!entity) return 0;
  const std::string id = entity->GetId();
  int32_t kind = 0;
  if (id.find("lu") != std::string::npos) kind = kWireCornerLU;
  if (id.find("ru") != std::string::npos) kind = kWireCornerRU;
  if (id.find("ld") != std::string::npos) kind = kWireCornerLD;
  if (id.find("rd") != std::string::npos) kind = kWireCornerRD;
  return kind;
}

// Puts the corner at the place its own picture names, then hands it to the container in "cont".
// When that value is empty or names no container, the corner goes to the map's view.
void CWireMap::GiveBack(CEntity* piece) {
  if (!piece || !view_) return;
  if (const TBatchImage* picture = piece->GetModel())
    piece->MoveCentreTo(static_cast<float>(picture->x + picture->width / 2),
                        static_cast<float>(picture->y + picture->height / 2));
  const std::string cont = piece->GetValue("cont");
  auto* container = cont.empty() ? nullptr : CastByTag<CContainer>(view_->FindEntity(cont));
  if (container) {
    piece->SetView(container->GetView());
    container->AddChild(piece);
  } else {
    piece->SetView(view_);
    piece->PutToView(view_->GetName());
  }
  // The piece alone, not its view: a give-back runs inside a cut and a save, and a view
  // update there ran this map over a half-cut wire (its pieces naming cells already
  // gone) and woke "OnReady" mid-save. The view's next frame updates everything.
  piece->Update(0.0f);
}

// The borders are outside here: with the origin at 100 and cells 40 wide, x must lie between 100
// and 460.
bool CWireMap::HitTest(const TPoint& point) const {
  const auto px = static_cast<float>(point.x), py = static_cast<float>(point.y);
  return originX_ < px && px < originX_ + kGridCells * cellWidth_ && originY_ < py &&
         py < originY_ + kGridCells * cellHeight_;
}

// Saving changes the running puzzle: the corners leave the wires before the element is written, so
// a solved map is unsolved afterwards.
void CWireMap::Save(TXmlNode& node) {
  for (std::unique_ptr<CWire>& wire : wires_) wire->GiveBackAll();
  WriteElementInto(*element_, node);
}

void CWireMap::Draw() {
  for (std::unique_ptr<CWire>& wire : wires_) wire->Draw();
  for (TDot& dot : dots_) dot.entity->Draw();
}

void CWireMap::Update(float dt) {
  bool solved = true;
  for (std::unique_ptr<CWire>& wire : wires_) {
    wire->Update(dt);
    // The wire is updated before it is asked, and outside the condition, so one unconnected wire
    // does not stop the others from being updated.
    solved = solved && wire->IsConnected();
  }
  for (TDot& dot : dots_) dot.entity->Update(dt);
  // The hook is called on each update while the wires stay connected, so the script must bear
  // repeated calls. It has to contain "function OnReady" with exactly one space, or it is not
  // called.
  if (solved && script_ && scriptText_.find("function OnReady", 1) != std::string::npos)
    script_->CallHook("OnReady", {}, "");
}

bool CWireMap::OnClick(const TPoint& point) {
  CEntity* held = HeldEntity(view_);
  if (held) {
    int32_t crossing = 0;
    for (std::unique_ptr<CWire>& wire : wires_)
      if (wire->HasPieceAt(point)) ++crossing;
    // Where several wires share the point it is unclear which one should get the held piece, so
    // the click is used up and nothing is laid. An empty hand skips this test and can still take a
    // corner off there.
    if (crossing > 1) return true;
  }
  // Later wires are drawn over earlier ones, so the search runs backwards and the topmost wire
  // gets the click first.
  for (auto wire = wires_.rbegin(); wire != wires_.rend(); ++wire)
    if ((*wire)->Click(point, held)) return true;
  return false;
}

void ReturnWirePieces(const std::vector<CBaseEntity*>& entities) {
  // Giving corners back adds them to a view or container, possibly the very list being walked,
  // which could invalidate its iterators. The loop therefore runs over a copy.
  const std::vector<CBaseEntity*> snapshot = entities;
  for (CBaseEntity* entity : snapshot) {
    if (entity && entity->GetKind() == "WIRES") {
      auto* map = static_cast<CWireMap*>(entity);
      for (const std::unique_ptr<CWireMap::CWire>& wire : map->Wires()) wire->GiveBackAll();
    } else if (auto* container = CastByTag<CContainer>(entity)) {
      ReturnWirePieces(container->Children());
    }
  }
}
