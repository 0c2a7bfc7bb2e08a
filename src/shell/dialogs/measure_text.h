// The width a text takes on one line.
#pragma once

#include "cstring.h"
#include "gdi_objects.h"

// Pixels; 0 for a missing text or font.
int MeasureTextWidth(const CString* text, CFont* font);
