#pragma once
// The shell's images live with the other resources.
#include "res/images.h"
