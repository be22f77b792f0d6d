#pragma once
// StreetTalk names (item@group@organisation) as the VINES page, the wizard's
// Banyan page and their edits check them.

#include <string>

// One of the 15 characters a StreetTalk name cannot hold: " $ & ' * / \ [ ] ` ? : < > =
bool IsStreetTalkSpecial(unsigned ch);
// Empty, or three non-empty parts joined by two "@", and none of the 15
// characters (a pasted text is not filtered as it goes in, so it is refused here).
bool IsValidStreetTalkName(const std::string& name);
