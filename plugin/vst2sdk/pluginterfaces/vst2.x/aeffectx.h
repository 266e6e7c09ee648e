#pragma once

#include "aeffect.h"
#include <fst/aeffectx.h>
