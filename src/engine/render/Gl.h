#pragma once

// The one place the OpenGL ES 3 headers are included; only engine/render includes this.
#include <GLES3/gl3.h>
