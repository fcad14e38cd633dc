#include "engine/strings/money_text.h"

std::string FormatMoneyText(const std::string& templateText, int64_t amount) {
  const std::string number = std::to_string(amount);
  std::string text;
  for (size_t i = 0; i < templateText.size(); ++i) {
    if (templateText.compare(i, 2, "#d") == 0) {
      text += number;
      ++i;
    } else {
      text += templateText[i];
    }
  }
  return text;
}
