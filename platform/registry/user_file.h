#pragma once
// Files the user names, opened for reading without ever blocking on them. A
// FIFO nobody writes would hold open() (and the window with it) for good, and
// a device or folder is no file to read: anything but a regular file is
// refused before it is opened, and opened without blocking in case it was
// swapped in between. A file that cannot be read is told apart from an empty
// one, so the caller can say so.

#include <string>

// A descriptor of the regular file at path, opened read-only; -1 with errno
// set (ENOENT for a missing file, EINVAL for anything but a regular file) and
// the reason in words in *why (when given).
int OpenUserFile(const std::string& path, std::string* why = nullptr);
// The reason path cannot be read as above, or "" when it can.
std::string UserFileProblem(const std::string& path);
