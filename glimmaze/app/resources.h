#pragma once
// The game's dialog templates, strings and icon. Every program that shows the
// game's windows registers them at start-up: AfxSetResources(&g_glimmazeResources).
#include "platform/app/afx.h"

extern const AfxResources g_glimmazeResources;
