#pragma once
#include "host/game.h"
#include "menus/Menu.h"
