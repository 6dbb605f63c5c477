#pragma once
// The game's window icon, generated at build time: 32 x 32 pixels, 4 bytes
// each (red, green, blue, alpha; alpha 0 is transparent), top row first.
extern const unsigned char g_appIconRgba[32 * 32 * 4];
