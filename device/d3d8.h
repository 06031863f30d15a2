#pragma once
// The device layer in one include: Direct3DCreate8 and the Direct3D object,
// the software device and its textures.

#include "device/d3d8_types.h"
#include "device/device.h"
#include "device/direct3d.h"
#include "device/texture.h"
