#pragma once
// Where the optional client libraries (NetWare, VINES) are looked for: the file
// named by an environment variable (a folder there means the library inside
// it), else the library beside the program. Neither is installed beside the
// program by the build, so a plain run behaves as a workstation without them.

#include <string>

std::string FindClientLibrary(const char* environmentVariable, const char* fileName);
