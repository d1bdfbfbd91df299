#pragma once
// A menu that needs the boss fight, which needs the menus.
#include "boss/Boss.h"
