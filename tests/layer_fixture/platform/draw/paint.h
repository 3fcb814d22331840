#pragma once
#include "platform/draw/geometry.h"
#include "engine/cells.h"
