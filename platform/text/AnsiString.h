#pragma once

// AnsiString, the text type of the window code.

#include <string>

// Text as the window code sees it: UTF-8.
using AnsiString = std::string;
