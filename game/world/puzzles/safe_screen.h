#pragma once
// The display of a code lock (SAFE_SCREEN). Scripts send it digits through the quest's
// DispatchMessage; it shows them right-aligned, and once the code has its number of
// digits it waits for its delay and asks its own script's "CheckCode" whether the code
// is right. A refused code is cleared. The program never stores the answer.

#include <memory>
#include <string>

#include "game/world/entity.h"

class CText;

class CSafeScreen : public CEntity {
 public:
  KV_CLASS_TAG(CSafeScreen, CEntity)

  CSafeScreen(TXmlNode& element, CView* view);
  ~CSafeScreen() override;

  // "enter_code" with a digit, or "cancel"; anything else is ignored.
  void OnMessage(const std::string& message, const std::string& argument);

  void Draw() override;
  void Update(float dt) override;

  CText* GetText() const { return text_; }
  bool IsComplete() const { return complete_; }

 private:
  // The text shows the value "code", its right edge 10 pixels inside the picture's.
  void RefreshDisplay();

  int32_t digits_ = 0;
  float delay_ = 0.0f;
  float elapsed_ = 0.0f;
  bool complete_ = false;
  bool checked_ = false;
  std::unique_ptr<CAnimator> textAnimator_;
  CText* text_ = nullptr;  // owned by the text animator
};
