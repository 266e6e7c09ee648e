#pragma once

// Forwards to Debian's fst-dev, our stand-in for these headers.

// fst flags the constants it has not pinned down as deprecated; the wrapper uses several of them.
#define FST_DONT_DEPRECATE_UNKNOWN 1
#include <fst/aeffect.h>
