#pragma once
// The host window's one OpenGL context and its owner. The context is made
// for the game when it sets the window's pixel format (the game then makes
// it current, releases it and presents through WGL, platform/gl/wgl.h), or
// by the framework for a window whose dialog it paints itself (released with
// the window). Nothing else makes, deletes or presents it: the WGL names on
// every system forward here, and here to the back end (host/host.h).
// Internal.
#include "platform/host/host.h"

namespace afx {

// The window's context: null before one is made, and after it is released
// or the window is destroyed.
host::GLContext WindowContext();
// True when the window exists and its context is current on this thread.
bool WindowContextCurrent();

// The game's pixel format was set: makes the context if there is none yet
// (the game releases it: ReleaseWindowContext). False when it cannot be made.
bool AdoptWindowContext();
// A dialog the framework paints itself is shown: makes the context when the
// window is OpenGL-capable and has none; the framework releases it with the
// window. No context when it cannot be made.
void MakeFrameworkContext();
// Makes context current; null: none current (true, whether or not a window
// exists). False when context is not the window's or the back end refuses.
bool MakeWindowContextCurrent(host::GLContext context);
// The game releases its context: false when context is not the window's.
bool ReleaseWindowContext(host::GLContext context);
// The window is being destroyed: a context the framework made is deleted;
// the game's is forgotten.
void DropWindowContext();

// Presents the picture: the framework's dialogs drawn over it (DrawOverlays),
// then the back end shows the back buffer. Nothing without a window.
void PresentFrame();

}  // namespace afx
