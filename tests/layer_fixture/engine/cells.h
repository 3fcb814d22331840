#pragma once
#include "controls/common/routines.h"
#include "engine/subtitles/lines.h"
#include <vector>
