#pragma once
// The device layer in one include: Direct3DCreate8 and the Direct3D object,
// the software device and its textures.

#include "platform/d3d8_types.h"
#include "platform/device.h"
#include "platform/direct3d.h"
#include "platform/texture.h"
