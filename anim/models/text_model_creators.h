#pragma once
// Text models made from plain arguments instead of an animation file. The model is
// returned, not put into the owner's list: the caller does that.

#include <cstdint>
#include <string>

class CAnimator;
class CText;

// colour is ARGB; its red, green and blue bytes give the text's colour exactly, and its
// alpha is not used (the text is opaque). line_padding is accepted and has no effect.
CText* CreateTextModel(CAnimator* owner, const std::string& name, const std::string& text, const std::string& font,
                       float size, uint32_t colour, const std::string& alignX, const std::string& alignY,
                       float linePadding, float w, float h);
// The same, rendered into a texture of the model's own ("texture_id" = "auto").
CText* CreateTextModelEx(CAnimator* owner, const std::string& name, const std::string& text,
                         const std::string& font, float size, uint32_t colour, const std::string& alignX,
                         const std::string& alignY, float linePadding, float w, float h);
