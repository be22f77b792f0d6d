#pragma once
// The bytes of an OCTET STRING variable exactly as the device sent them. A
// page shows device texts through the text codec and gives them back byte
// for byte, so it reads the octets rather than a group's display text.

#include <string>

class CMibGroup;

// 0 and the bytes, or the group's error (bytes emptied).
int GetGroupBytes(const CMibGroup& group, int index, std::string& bytes);
