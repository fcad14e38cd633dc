#pragma once
// Colour creation functions, kept for files and code that name them; no particle kind
// reads a colour at creation (colours come from the COLOR keys over age).
//
//   <ELEMENT><CCOLOR><COLOR r="255" g="200" b="0"/><COLOR r="40" g="160" b="150"/></CCOLOR></ELEMENT>

#include <cstdint>
#include <vector>

class TXmlNode;

// Always 0.
class TCreFuncColor {
 public:
  virtual uint32_t Generate() { return 0; }
  virtual void Load(TXmlNode&) {}

 protected:
  ~TCreFuncColor() = default;
};

// One of its colours (0x00RRGGBB, alpha 0) at random, one draw per call; 0 without any.
class TCreFuncColor_Rnd final : public TCreFuncColor {
 public:
  uint32_t Generate() override;
  // Adds a colour per COLOR child of the last CCOLOR child of the element.
  void Load(TXmlNode& node) override;

  std::vector<uint32_t> colours;
};
