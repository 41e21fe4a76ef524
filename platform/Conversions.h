#pragma once

#include "AnsiString.h"

AnsiString IntToStr(int value);

// Accepts an optional '+' or '-' and ASCII decimal digits only, within the range of int; throws
// EConvertError for anything else.
int StrToInt(const AnsiString& text);
