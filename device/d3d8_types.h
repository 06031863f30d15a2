#pragma once
// Constants, state names and plain structures of the device layer: the subset
// of the Direct3D 8 vocabulary that the viewer uses. Numeric values are this
// layer's own, except the vertex-format bits, whose combinations the vertex
// records rely on (position + diffuse = 0x44; position + diffuse + specular +
// one texture-coordinate set = 0x1C4).

#include "device/win_types.h"

using D3DCOLOR = DWORD;  // 0xAARRGGBB

// ---- Results -------------------------------------------------------------

inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT D3DERR_INVALIDCALL = -0x7789F794;   // bad argument or state
inline constexpr HRESULT D3DERR_NOTAVAILABLE = -0x7789F795;  // not offered by this layer
inline constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = -0x7789F796;

constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

inline constexpr UINT D3D_SDK_VERSION = 220;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;

// ---- Enumerations ----------------------------------------------------------

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };

enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_D16 = 80,
};

enum D3DPOOL : DWORD { D3DPOOL_MANAGED = 1 };

enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };

enum D3DPRIMITIVETYPE : DWORD { D3DPT_LINESTRIP = 3, D3DPT_TRIANGLEFAN = 6 };

enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_CULLMODE = 22,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_LIGHTING = 137,
};

enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
};

// Winding is judged on screen (y down): D3DCULL_CCW, the default, drops
// triangles whose vertices run counter-clockwise.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
};

enum D3DTEXTUREOP : DWORD {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_MODULATE = 4,
  D3DTOP_ADD = 7,
};

// Texture-stage arguments.
inline constexpr DWORD D3DTA_DIFFUSE = 0;
inline constexpr DWORD D3DTA_CURRENT = 1;
inline constexpr DWORD D3DTA_TEXTURE = 2;
inline constexpr DWORD D3DTA_SPECULAR = 4;

// Vertex-format bits. Only pre-transformed positions are drawn.
inline constexpr DWORD D3DFVF_XYZRHW = 0x004;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_SPECULAR = 0x080;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
static_assert((D3DFVF_XYZRHW | D3DFVF_DIFFUSE) == 0x44);
static_assert((D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1) == 0x1C4);

inline constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;

inline constexpr DWORD D3DCLEAR_TARGET = 0x1;
inline constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;

// ---- Structures ------------------------------------------------------------

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Width;
  UINT Height;
};

// A rectangle of pixels, x1 and y1 excluded.
struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};

struct D3DLOCKED_RECT {
  int Pitch;    // bytes from one row to the next
  void* pBits;  // first texel of the locked rectangle
};

// 4 x 4 float matrix, row-major, applied to row vectors (point times
// matrix), translation in the fourth row. The named fields and m[][] are two
// views of the same sixteen floats.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};
