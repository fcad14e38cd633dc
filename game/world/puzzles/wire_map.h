#pragma once
// The wire puzzle (WIRES): coloured wires on a 9 × 9 grid, each running from its source
// straight up to the grid's edge. Corner pieces (entities whose id names a corner shape)
// are clicked onto a wire from the hand and bend it; an empty hand clicks them off
// again. When every wire's free end lies on its target, uncut by the dots, the map's
// own script hears "OnReady". The map has no picture and no values of its own.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/world/entity_base.h"
#include "ui/script/script_holder.h"

class CEntity;
class CView;
class CWireMap;

// Piece kinds.
enum : int32_t {
  kWireStraightH = 1,
  kWireStraightV = 2,
  kWireCornerLU = 3,
  kWireCornerRU = 4,
  kWireCornerLD = 5,
  kWireCornerRD = 6,
};
// Axes.
enum : int32_t { kWireAxisH = 1, kWireAxisV = 2 };

// "h", "v", "lu", "ru", "ld", "rd"; empty for any other kind.
std::string WireImageName(int32_t kind);

class CWireMap : public CBaseEntity {
 public:
  static constexpr int32_t kGridCells = 9;

  struct TWireCell {
    int32_t row = 0;
    int32_t column = 0;
    int32_t kind = 0;
    int32_t axis = 0;
    CEntity* piece = nullptr;  // the corner lying here, owned by the wire while it lies
  };

  // One drawn piece of wire on a cell.
  class CSegment {
   public:
    CSegment(CWireMap* map, const std::string& type, int32_t kind, float x, float y);
    bool Contains(const TPoint& point) const;
    // The cell under the piece's middle.
    TPoint Cell() const;  // x: column, y: row

    float x = 0, y = 0, w = 0, h = 0;
    std::unique_ptr<CAnimator> animator;
    int32_t leg = 0;
    bool vertex = false;
    bool active = true;
    bool lit = false;
    CWireMap* map = nullptr;
  };

  class CWire {
   public:
    CWire(CWireMap* map, const std::string& type, int32_t sourceRow, int32_t sourceColumn, int32_t targetRow,
          int32_t targetColumn);
    // Deletes the corners still lying on its cells.
    ~CWire();

    bool Click(const TPoint& point, CEntity* held);
    void Update(float dt);
    void Draw();
    bool Fits(const CSegment& piece, int32_t cornerKind) const;
    // The path from cell 0 to the count, then straight on to the edge; the corner of
    // cell `count` goes into the hand when asked, the later ones go back.
    void Truncate(int32_t count, bool toHand);
    // Every corner goes back where it came from and the wire runs straight up again.
    void GiveBackAll();
    bool HasPieceAt(const TPoint& point) const;
    // Whether the piece at index i is a corner or the source, not the free end.
    bool IsLaidVertex(size_t i) const;
    // A cell of this path other than its free end (source or corner).
    bool BlocksCell(int32_t row, int32_t column) const;

    const std::vector<TWireCell>& Cells() const { return cells_; }
    const std::vector<std::unique_ptr<CSegment>>& Pieces() const { return pieces_; }
    bool IsConnected() const { return connected_; }
    int32_t TargetRow() const { return targetRow_; }
    int32_t TargetColumn() const { return targetColumn_; }
    bool IsHovered() const { return hover_; }

   private:
    void Rebuild();
    // The cell, then the edge cell it runs to, and the pieces made again.
    void AppendWithEdge(const TWireCell& cell);
    void InsertCorner(int32_t leg, int32_t row, int32_t column, int32_t kind, int32_t axis);
    // Appends the piece unless the cell is blocked; false when blocked.
    bool AddPiece(int32_t kind, int32_t row, int32_t column, int32_t leg, bool vertex);
    TWireCell EdgeCellOf(const TWireCell& cell) const;

    CWireMap* map_;
    std::vector<TWireCell> cells_;
    std::vector<std::unique_ptr<CSegment>> pieces_;
    int32_t targetRow_, targetColumn_;
    int32_t sourceRow_, sourceColumn_;
    std::string type_;
    bool hover_ = false;
    bool connected_ = false;
  };

  CWireMap(TXmlNode& element, CView* view);
  ~CWireMap() override;

  int32_t GetLevel() const override { return level_; }
  void Destroy() override {}
  void Detach() override {}
  bool HitTest(const TPoint& point) const override;
  // Gives every corner back once and writes the element as it was loaded.
  void Save(TXmlNode& node) override;
  void Draw() override;
  void Update(float dt) override;
  bool OnClick(const TPoint& point) override;
  void SetValue(const std::string&, const std::string&) override {}
  std::string GetValue(const std::string&) const override { return std::string(); }

  // 3 lu, 4 ru, 5 ld, 6 rd by the id, the later shape winning; 0 for none or no entity.
  static int32_t CornerKindOf(const CEntity* entity);

  // The corner goes back to its container (value "cont") or its view.
  void GiveBack(CEntity* piece);
  bool HasDotAt(int32_t row, int32_t column) const;
  // Another wire's source or corner lies on the cell.
  bool IsBlockedFor(const CWire* wire, int32_t row, int32_t column) const;
  // The cell (x: column, y: row) of a point of the view.
  TPoint CellOf(float px, float py) const;
  static bool InGrid(int32_t row, int32_t column);

  CView* GetView() const { return view_; }
  const std::vector<std::unique_ptr<CWire>>& Wires() const { return wires_; }
  float OriginX() const { return originX_; }
  float OriginY() const { return originY_; }
  float CellWidth() const { return cellWidth_; }
  float CellHeight() const { return cellHeight_; }

 private:
  struct TDot {
    int32_t row = 0;
    int32_t column = 0;
    std::unique_ptr<CEntity> entity;
  };

  void ReadDot(TXmlNode& element);

  float originX_ = 0, originY_ = 0;
  float cellWidth_ = 0, cellHeight_ = 0;
  CView* view_ = nullptr;
  std::string scriptText_;
  std::unique_ptr<IScript> script_;
  std::vector<TDot> dots_;
  std::vector<std::unique_ptr<CWire>> wires_;
  int32_t level_ = 0;
  std::unique_ptr<TXmlNode> element_;
};

// Every wire map in the list, or inside a container of it, gives its corners back: a
// view does this before it writes its entities, so the pieces are saved where they
// went and no list grows while it is written.
void ReturnWirePieces(const std::vector<CBaseEntity*>& entities);
