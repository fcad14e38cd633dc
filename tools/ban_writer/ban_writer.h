#pragma once
// Writes the binary (".ban") twin of an XML animation file. The binary form carries a
// subset: sprite and text models, animations with their functions and events, and the items
// SET_VALUE, SET_ANIMATION and UNHANDLE. Anything outside it is refused with a message
// rather than dropped, so the twins always behave alike.

#include <string>

class SBinary;
class TXmlNode;

// Appends the payload for a document that holds one ANIMATOR element. False with the
// reason in `error` when the document does not fit the binary form.
bool WriteBinaryAnimation(TXmlNode& document, SBinary& payload, std::string& error);
