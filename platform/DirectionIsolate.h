#pragma once

#include "AnsiString.h"

// Text that holds right-to-left letters or directional controls comes back wrapped in Unicode
// isolates (U+2068 FIRST STRONG ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE), balanced so that
// nothing in it can end the isolate early: it then shows in its own direction and neither runs
// into nor takes direction from the text joined around it. Any other text comes back unchanged.
AnsiString IsolateDirection(const AnsiString& text);
