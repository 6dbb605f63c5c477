#pragma once
// What the current OpenGL context offers beyond version 1.1.

// True when the current context's extension string names name.
bool HasExtension(const char* name);
// The current context's major version (1 for "1.x"), 0 when it cannot be read.
int MajorVersion();
// Textures of any size: OpenGL 2.0 or the extension; else powers of two only.
bool AnySizeTextures();
// The least power of two not below n (1 for n below 2).
int PowerOfTwoAtLeast(int n);
