// A text header that uses the grid, for the include check to refuse.
#pragma once

#include "grid/TStringGrid.h"
#include "text/AnsiString.h"
