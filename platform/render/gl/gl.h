#pragma once
// OpenGL ES 3.0, the one graphics interface of the renderer (the same code
// runs on desktops through Mesa and on phones).
#include <GLES3/gl3.h>
