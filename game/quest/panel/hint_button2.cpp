/*
 * Recolours the "text" model and gives it the new caption; without that model the call does
 * nothing.
 */
#include "game/quest/panel/hint_button2.h"

#include "anim/models/text_model.h"

void CHintButton2::SetCaption(const std::string& text, uint32_t colour) {
  auto* model = CastByTag<CText>(animator_.GetModel("text"));
  if (!model) return;
  model->Style().colour = colour;
  model->SetText(model->GetText());
  model->SetText(text);
}
