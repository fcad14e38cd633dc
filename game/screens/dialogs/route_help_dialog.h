#pragma once
// The route help a scene's signpost button opens: "effects/route_help.xml" with the
// texts "route1".."route3", 60 pixels above the centre, in a fader of its own that is
// the exclusive window while it lives.

class TWindow;

// Answers the fader that shows the dialog.
TWindow* OpenRouteHelpDialog();
