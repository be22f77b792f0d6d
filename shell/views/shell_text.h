#pragma once
// The shell's texts: a string of the table, and "%s" (or "%i") places
// filled in order.

#include <string>
#include <vector>

#include "platform/core/types.h"

std::string ShellText(UINT id);
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
