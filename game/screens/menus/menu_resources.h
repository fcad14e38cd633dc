#pragma once
// What the menus, dialogs, loaders and screen switches use, loaded once at start-up and
// kept for the whole run: the loaders' document, five atlases, the dialogs' pictures,
// the screen-sized render textures ("loader", "fader", "window_switcher", "magn") and
// the mouse cursors, the cursor "default" chosen last.
//
// None of it is on the first screen, so it loads behind the logo: BeginMenuResources
// queues it before the first frame, the logo loads a slice of it in each of its frames
// (ContinueMenuResources), and the main menu, which needs all of it, first loads what
// is left (FinishMenuResources). Each file that does not load is logged (as "start-up:
// missing ...") and start-up goes on without it. A stop request (SIGTERM) ends the
// loading at its next file.

// Queues the whole list, from its first file; loads nothing.
void BeginMenuResources();
// Loads queued files, in their fixed order, until sliceMs milliseconds have passed (at
// least one file). True while files are left.
bool ContinueMenuResources(double sliceMs);
// Loads every file still queued.
void FinishMenuResources();
bool MenuResourcesPending();
