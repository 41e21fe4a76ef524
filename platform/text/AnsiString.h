#pragma once

#include <string>

// Text as the window code sees it: UTF-8.
using AnsiString = std::string;
