/*
 * Walks an XML animation document and appends its binary counterpart to an SBinary.
 * WriteBinaryAnimation drives it: the MODEL and ANIMATION children of the ANIMATOR go, in document
 * order, to writers that put a tag byte first and then their fields in a fixed order. An optional
 * field starts with a marker byte, 0 when a value follows and 1 when it is absent. Lists inside an
 * animation end with a 0 tag. A refusal is thrown from any depth and caught at the top, so bytes
 * appended before it stay in the payload and a caller must discard the payload on false.
 */
#include "tools/ban_writer/ban_writer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/binary/binary.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

// Carries the message out through the nested ForEachChild callbacks to the one catch, which turns
// it into `error`.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file's flags and numbers, read the way the XML loaders read them.
std::string Attr(TXmlNode& node, const char* name) { return node.GetAttribute(name); }

void Text(SBinary& out, const std::string& text) {
  if (!out.WriteString(text)) throw Refused("text too long: " + text.substr(0, 40));
}
void Absent(SBinary& out) { out.WriteByte(1); }
void OptionalText(SBinary& out, const std::string& text) {
  if (text.empty()) return Absent(out);
  out.WriteByte(0);
  Text(out, text);
}
// A float attribute: present exactly when the XML loader would read it.
void OptionalFloat(SBinary& out, TXmlNode& node, const char* name) {
  if (Attr(node, name).empty()) return Absent(out);
  out.WriteByte(0);
  out.WriteFloat(FloatAttribute(node, name));
}
// The value is looked at only when present, so callers may pass the conversion of an empty text
// along with false.
void OptionalI16(SBinary& out, bool present, int value) {
  if (!present) return Absent(out);
  if (value < -32768 || value > 32767) throw Refused("pivot out of range: " + std::to_string(value));
  out.WriteByte(0);
  out.WriteI16(static_cast<int16_t>(value));
}
// A set flag takes two bytes, the marker 0 and then 1. An unset flag is the absent marker alone;
// false is not written as a value.
void OptionalFlag(SBinary& out, bool set) {
  if (!set) return Absent(out);
  out.WriteByte(0);
  out.WriteByte(1);
}

void WriteSpriteModel(SBinary& out, TXmlNode& model) {
  if (Attr(model, "rend_type") == "add") throw Refused("additive sprites have no binary form");
  const std::string texture = Attr(model, "texture");
  OptionalText(out, texture);
  for (const char* name : {"x", "y", "scale", "angle", "trans"}) OptionalFloat(out, model, name);
  out.WriteByte(0);
  // XML takes the pivot only with a texture and a "cent_x"; the binary reader takes it
  // when either value is present, so both are written or neither.
  const bool pivot = !texture.empty() && !Attr(model, "cent_x").empty();
  OptionalI16(out, pivot, StringToInt(Attr(model, "cent_x")));
  OptionalI16(out, pivot, StringToInt(Attr(model, "cent_y")));
}

// A text model's count attribute as the XML loader reads it (kept within 16 bits).
void OptionalCount(SBinary& out, const std::string& text) {
  // Clamping first means the range check in OptionalI16 cannot refuse a count: "40000" is stored
  // as 32767. An empty text is absent, while "0" is a value and is written.
  OptionalI16(out, !text.empty(), std::clamp(StringToInt(text), -32768, 32767));
}

void WriteTextModel(SBinary& out, TXmlNode& model) {
  // There is no field to hold these, so a non-empty one refuses the whole document; an empty one
  // counts as not given.
  for (const char* name : {"label", "texture_id", "font", "alpha", "red", "green", "blue", "align_x", "align_y", "wrap",
                           "auto_size", "debug"}) {
    if (!Attr(model, name).empty()) throw Refused(std::string("text attribute '") + name + "' has no binary form");
  }
  // Always present: an absent text reads as "Temp" in the binary form, as empty in XML.
  out.WriteByte(0);
  Text(out, Attr(model, "text"));
  for (const char* name : {"x", "y", "scale", "angle", "trans"}) OptionalFloat(out, model, name);
  const std::string width = Attr(model, "width");
  const std::string height = Attr(model, "height");
  // The long name wins: width="80" with w="50" writes 80, and "w" is consulted only when "width"
  // is empty.
  OptionalCount(out, width.empty() ? Attr(model, "w") : width);
  OptionalCount(out, height.empty() ? Attr(model, "h") : height);
  OptionalCount(out, Attr(model, "size"));
  Absent(out);
  Absent(out);
}

void WriteModel(SBinary& out, TXmlNode& model) {
  const std::string type = Attr(model, "type");
  if (type.empty()) return;  // makes nothing in XML either
  const bool sprite = type == "sprite" || type == "3dsprite";
  if (!sprite && type != "text") throw Refused("model type '" + type + "' has no binary form");
  // Tag 1 marks a model at this level, and the next byte is its kind. Both sprite types are stored
  // as kind 1. The tag comes after the checks above, so a model without a type leaves no stray
  // byte.
  out.WriteByte(1);
  out.WriteByte(sprite ? 1 : 2);
  Text(out, Attr(model, "id"));
  if (sprite) {
    WriteSpriteModel(out, model);
  } else {
    WriteTextModel(out, model);
  }
}

void WriteFunction(SBinary& out, TXmlNode& func) {
  const std::string type = Attr(func, "type");
  if (type != "1d" && type != "2d") return;  // creates nothing in XML either
  const bool twoD = type == "2d";
  if (FloatAttribute(func, "timeshift") != 0.0f) throw Refused("function timeshift has no binary form");
  const std::string speed = Attr(func, "speed_k");
  // A missing speed_k and one that parses to exactly 1 both pass; other speeds are refused because
  // no field could carry them.
  if (!speed.empty() && StringToFloat(speed) != 1.0f) throw Refused("function speed_k has no binary form");
  const bool cycle = FlagFromText(Attr(func, "cycle"), false);
  if (twoD && cycle) throw Refused("a cyclic 2d function closes its curve only in XML");
  out.WriteByte(2);
  Text(out, Attr(func, "name"));
  out.WriteByte(twoD ? 2 : 1);
  Text(out, Attr(func, "handle"));
  // The two types read "linear" differently: for 2d any non-empty text sets the flag, even
  // linear="0", while for 1d FlagFromText judges the text.
  OptionalFlag(out, twoD ? !Attr(func, "linear").empty() : FlagFromText(Attr(func, "linear"), false));
  OptionalFlag(out, cycle);
  // No point count is stored. Each point is led by a 1 and the list closed by a 0, so two 1d
  // points come out as 1, t, val, k, 1, t, val, k, 0, where k is an optional field.
  ForEachChild(func, [&](TXmlNode& point) {
    if (!point.IsName("POINT")) return;
    out.WriteByte(1);
    out.WriteFloat(FloatAttribute(point, "t"));
    if (twoD) {
      out.WriteFloat(FloatAttribute(point, "x"));
      out.WriteFloat(FloatAttribute(point, "y"));
    } else {
      out.WriteFloat(FloatAttribute(point, "val"));
    }
    OptionalFloat(out, point, "k");
  });
  out.WriteByte(0);
}

void WriteEvent(SBinary& out, TXmlNode& event) {
  if (FlagFromText(Attr(event, "cycle"), false)) throw Refused("cyclic events have no binary form");
  out.WriteByte(1);
  out.WriteFloat(FloatAttribute(event, "t"));
  OptionalText(out, Attr(event, "id"));
  ForEachChild(event, [&](TXmlNode& item) {
    const std::string name = Attr(item, "id");
    if (item.IsName("SET_VALUE")) {
      // Three spellings of the path are accepted, and the first non-empty one in this order is
      // used.
      std::string path = Attr(item, "handler");
      if (path.empty()) path = Attr(item, "handle");
      if (path.empty()) path = Attr(item, "h");
      out.WriteByte(1);
      Text(out, path);
      OptionalText(out, name);
      // The byte before the numbers tells how many floats follow: 2 for x and y, 1 for a single
      // value. A type other than "2d" takes the single form.
      if (Attr(item, "type") == "2d") {
        out.WriteByte(2);
        out.WriteFloat(FloatAttribute(item, "x"));
        out.WriteFloat(FloatAttribute(item, "y"));
      } else {
        out.WriteByte(1);
        out.WriteFloat(FloatAttribute(item, "value"));
      }
    } else if (item.IsName("SET_ANIMATION")) {
      out.WriteByte(2);
      Text(out, Attr(item, "anim"));
      OptionalText(out, name);
      OptionalFlag(out, !Attr(item, "no_set").empty());
    } else if (item.IsName("UNHANDLE")) {
      out.WriteByte(3);
      Text(out, Attr(item, "handler"));
      OptionalText(out, name);
    } else if (item.IsName("DEACTIVATE_ANIM") || item.IsName("PUSH_MODEL")) {
      throw Refused(std::string("event item ") + (item.IsName("PUSH_MODEL") ? "PUSH_MODEL" : "DEACTIVATE_ANIM") +
                    " has no binary form");
    }
  });
  out.WriteByte(0);
}

void WriteAnimation(SBinary& out, TXmlNode& anim) {
  out.WriteByte(2);
  Text(out, Attr(anim, "name"));
  OptionalText(out, Attr(anim, "active_func"));
  OptionalFlag(out, !Attr(anim, "no_set_curr").empty());
  // Functions (tag 2) and events (tag 1) stay interleaved as the document has them; the closing 0
  // is written even when there are none.
  ForEachChild(anim, [&](TXmlNode& child) {
    if (child.IsName("FUNC")) WriteFunction(out, child);
    if (child.IsName("EVENT")) WriteEvent(out, child);
  });
  out.WriteByte(0);
}

}  // namespace

bool WriteBinaryAnimation(TXmlNode& document, SBinary& payload, std::string& error) {
  try {
    int animators = 0;
    // Counting in a walk of its own refuses a wrong number of animators before a byte is written.
    ForEachChild(document, [&](TXmlNode& element) { animators += element.IsName("ANIMATOR") ? 1 : 0; });
    if (animators == 0) throw Refused("no ANIMATOR element");
    if (animators > 1) throw Refused("more than one ANIMATOR element");
    // A child node lives only until the next one is taken: everything is written from
    // inside the walk.
    ForEachChild(document, [&](TXmlNode& animator) {
      if (!animator.IsName("ANIMATOR")) return;
      std::set<std::string> names;
      ForEachChild(animator, [&](TXmlNode& child) {
        if (child.IsName("MODEL")) WriteModel(payload, child);
        // A second animation of a name is skipped by both readers; it is left out.
        if (child.IsName("ANIMATION") && names.insert(Attr(child, "name")).second) WriteAnimation(payload, child);
      });
    });
  } catch (const Refused& refused) {
    error = refused.what();
    return false;
  }
  // Results of the single byte and float writes are not looked at on the way; the payload's
  // failure state is asked once here.
  return !payload.Failed();
}
