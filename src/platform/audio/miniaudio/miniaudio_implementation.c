// miniaudio's implementation; the configuration macros come from this target's definitions.
#define MINIAUDIO_IMPLEMENTATION
#include <miniaudio.h>
