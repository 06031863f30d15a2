/*
 * Keeps the drawing state and a block of 32-bit pixels, and turns Direct3D-style calls into work
 * on that block. The setters check and store values; each draw copies them, with views of the
 * bound textures, into a Rasterizer that writes to pixels_. SetVertexShader must have succeeded
 * before a draw, because the stored format says how the caller's vertex bytes are read. BeginScene
 * may replace the pixel block when the window has changed size, and Present hands the finished
 * block to the window.
 */
#include "device/device.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/direct3d.h"
#include "device/rasterizer.h"
#include "device/texture.h"
#include "device/window_link.h"

namespace {

// Fills n pixels with one value, four at a time where SSE2 is there.
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t value) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  // Unaligned stores, since a clear may start at any column. With n = 10 this loop writes 8 pixels
  // and the one below the last 2; without SSE2 the loop below writes them all.
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
  for (; i < n; ++i) p[i] = value;
}

bool IsBackBufferFormat(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool IsSurfaceSize(UINT width, UINT height) {
  return width >= 1 && height >= 1 && width <= IDirect3DTexture8::kMaxSize &&
         height <= IDirect3DTexture8::kMaxSize;
}

// Where each field of a vertex lies for a vertex format; -1 when absent.
struct VertexLayout {
  UINT size = 16;  // x, y, z, rhw
  int diffuse = -1;
  int specular = -1;
  int texCoords = -1;
};

// Optional fields follow the 16 position bytes in a fixed order, so each offset is the size
// reached so far. Format 0x1C4 gives diffuse at 16, specular at 20, texture coordinates at 24 and
// size 32; format 0x44 gives diffuse at 16 and size 20.
VertexLayout LayoutOf(DWORD fvf) {
  VertexLayout l;
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = static_cast<int>(l.size);
    l.size += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    l.specular = static_cast<int>(l.size);
    l.size += 4;
  }
  if (fvf & D3DFVF_TEX1) {
    l.texCoords = static_cast<int>(l.size);
    l.size += 8;
  }
  return l;
}

// Copies with memcpy because the caller's bytes need not be aligned for float. Bytes 8 to 15, z
// and rhw, are skipped, and an absent field keeps the value RasterVertex starts with.
RasterVertex ReadVertex(const unsigned char* p, const VertexLayout& l) {
  RasterVertex v;
  std::memcpy(&v.x, p, 4);
  std::memcpy(&v.y, p + 4, 4);
  if (l.diffuse >= 0) std::memcpy(&v.diffuse, p + l.diffuse, 4);
  if (l.specular >= 0) std::memcpy(&v.specular, p + l.specular, 4);
  if (l.texCoords >= 0) {
    std::memcpy(&v.u, p + l.texCoords, 4);
    std::memcpy(&v.v, p + l.texCoords + 4, 4);
  }
  return v;
}

// A borrowed view: it takes no reference, so the texture must stay bound while the view is in use.
// A stage without a texture gives the default view.
TextureView ViewOf(const IDirect3DTexture8* t) {
  TextureView v;
  if (t == nullptr) return v;
  v.texels = t->Texels();
  v.width = static_cast<int>(t->Width());
  v.height = static_cast<int>(t->Height());
  v.pitch = t->PitchTexels();
  return v;
}

}  // namespace

IDirect3DDevice8* IDirect3DDevice8::Create(UINT width, UINT height, D3DFORMAT format, HWND window,
                                           bool followWindowSize, IDirect3D8* parent) {
  if (!IsSurfaceSize(width, height) || !IsBackBufferFormat(format)) return nullptr;
  // The caller receives the first reference; Release deletes the object.
  return new IDirect3DDevice8(width, height, format, window, followWindowSize, parent);
}

IDirect3DDevice8::IDirect3DDevice8(UINT width, UINT height, D3DFORMAT format, HWND window,
                                   bool followWindowSize, IDirect3D8* parent)
    : parent_(parent), window_(window), followWindowSize_(followWindowSize), format_(format) {
  // Paired with the Release in the destructor, so the parent outlives the device even if the
  // caller lets go of it first.
  if (parent_) parent_->AddRef();
  for (int s = 0; s < kNumStages; ++s) stages_[s] = DefaultStageState(s);
  // width_ and height_ are still 0 here, so this call is sure to allocate. Create has already
  // checked the size, so it is not refused.
  ResizeBackBuffer(width, height);
}

IDirect3DDevice8::~IDirect3DDevice8() {
  for (IDirect3DTexture8*& t : textures_) {
    if (t) t->Release();
    t = nullptr;
  }
  if (parent_) parent_->Release();
}

HRESULT IDirect3DDevice8::ResizeBackBuffer(UINT width, UINT height) {
  if (!IsSurfaceSize(width, height)) return D3DERR_INVALIDCALL;
  // An unchanged size returns early and keeps the picture, which lets BeginScene call this for
  // every scene at little cost.
  if (static_cast<int>(width) == width_ && static_cast<int>(height) == height_) return D3D_OK;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  // PitchFor counts bytes, hence the division by 4 to get pixels per padded row. The assignment
  // may move the storage, so a view taken earlier with BackBuffer() must not be used after a size
  // change.
  pixels_.assign(static_cast<std::size_t>(IDirect3DTexture8::PitchFor(width) / 4) * height, 0u);
  return D3D_OK;
}

BackBufferView IDirect3DDevice8::BackBuffer() const {
  BackBufferView v;
  v.pixels = pixels_.data();
  v.width = width_;
  v.height = height_;
  // This pitch is in bytes, whereas the rasterizer's target in DrawPrimitiveUP takes it in pixels.
  v.pitch = IDirect3DTexture8::PitchFor(static_cast<UINT>(width_));
  return v;
}

void IDirect3DDevice8::FollowWindowSize() {
  RECT rc{};
  if (!WindowClientRect(window_, &rc)) return;
  const LONG w = rc.right - rc.left;
  const LONG h = rc.bottom - rc.top;
  // A minimised window (no client area) keeps the buffer it had.
  if (w < 1 || h < 1) return;
  const UINT limit = IDirect3DTexture8::kMaxSize;
  // Capped so that a very large window still gets a buffer; ResizeBackBuffer would refuse a side
  // above kMaxSize and leave the old size in place.
  ResizeBackBuffer(std::min(static_cast<UINT>(w), limit), std::min(static_cast<UINT>(h), limit));
}

HRESULT IDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  auto isBlend = [](DWORD v) {
    return v == D3DBLEND_ZERO || v == D3DBLEND_ONE || v == D3DBLEND_SRCALPHA ||
           v == D3DBLEND_INVSRCALPHA;
  };
  // A refused value breaks out to the common error return before anything is stored, so the
  // earlier setting stays in force. Unknown states end there too.
  switch (state) {
    case D3DRS_CULLMODE:
      if (value != D3DCULL_NONE && value != D3DCULL_CW && value != D3DCULL_CCW) break;
      cull_ = value;
      return D3D_OK;
    case D3DRS_ALPHABLENDENABLE:
      blend_.enabled = value != FALSE;
      return D3D_OK;
    case D3DRS_SRCBLEND:
      if (!isBlend(value)) break;
      blend_.src = value;
      return D3D_OK;
    case D3DRS_DESTBLEND:
      if (!isBlend(value)) break;
      blend_.dest = value;
      return D3D_OK;
    case D3DRS_LIGHTING:
      // Pre-transformed vertices are never lit; the state is only kept.
      lighting_ = value;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD value) {
  // The stage is checked before it is used as an index, and the value before it is stored, so
  // later draws need not check either again.
  if (stage >= static_cast<DWORD>(kNumStages) || !IsValidStageValue(type, value)) {
    return D3DERR_INVALIDCALL;
  }
  StageState& s = stages_[stage];
  switch (type) {
    case D3DTSS_COLOROP:
      s.colorOp = value;
      break;
    case D3DTSS_COLORARG1:
      s.colorArg1 = value;
      break;
    case D3DTSS_COLORARG2:
      s.colorArg2 = value;
      break;
    case D3DTSS_ALPHAOP:
      s.alphaOp = value;
      break;
    case D3DTSS_ALPHAARG1:
      s.alphaArg1 = value;
      break;
    case D3DTSS_ALPHAARG2:
      s.alphaArg2 = value;
      break;
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetTexture(DWORD stage, IDirect3DTexture8* texture) {
  if (stage >= static_cast<DWORD>(kNumStages)) return D3DERR_INVALIDCALL;
  // The new reference is taken before the old one is dropped. If the same texture is set again and
  // the device holds its last reference, the other order would delete it while it is being bound.
  if (texture) texture->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::SetVertexShader(DWORD fvf) {
  const DWORD known = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
  // Unknown bits are refused because LayoutOf would not count their bytes, and the fields after
  // them would be read from wrong offsets.
  if ((fvf & D3DFVF_XYZRHW) == 0 || (fvf & ~known) != 0) return D3DERR_INVALIDCALL;
  fvf_ = fvf;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                          const void* vertexData, UINT stride) {
  if (type != D3DPT_LINESTRIP && type != D3DPT_TRIANGLEFAN) return D3DERR_INVALIDCALL;
  // fvf_ is 0 until SetVertexShader first succeeds; an accepted format has at least the position
  // bit.
  if (vertexData == nullptr || fvf_ == 0) return D3DERR_INVALIDCALL;
  const VertexLayout layout = LayoutOf(fvf_);
  // A larger stride is fine: the extra bytes of each vertex are stepped over.
  if (stride < layout.size) return D3DERR_INVALIDCALL;
  if (primitiveCount == 0) return D3D_OK;

  RenderTarget target;
  target.pixels = pixels_.data();
  target.width = width_;
  target.height = height_;
  target.pitch = IDirect3DTexture8::PitchFor(static_cast<UINT>(width_)) / 4;
  // ORed bits that keep alpha at 255 in an X8R8G8B8 buffer; for A8R8G8B8 they are 0 and change
  // nothing.
  target.forcedBits = format_ == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
  PipelineState state;
  for (int s = 0; s < kNumStages; ++s) {
    state.stages[s] = stages_[s];
    state.textures[s] = ViewOf(textures_[s]);
  }
  state.blend = blend_;
  state.cull = cull_;
  // The cache belongs to the device, not to this call, so it lasts from one draw to the next while
  // the rasterizer itself is built anew.
  Rasterizer raster(target, state, shadeCache_);

  const auto* bytes = static_cast<const unsigned char*>(vertexData);
  auto vertex = [&](std::size_t i) { return ReadVertex(bytes + i * stride, layout); };
  const std::size_t count = primitiveCount;
  if (type == D3DPT_LINESTRIP) {
    RasterVertex from = vertex(0);
    // Each end point starts the next line. A count of 3 reads vertices 0 to 3 and draws 0-1, 1-2
    // and 2-3.
    for (std::size_t i = 1; i <= count; ++i) {
      const RasterVertex to = vertex(i);
      raster.Line(from, to);
      from = to;
    }
  } else {
    const RasterVertex pivot = vertex(0);
    RasterVertex previous = vertex(1);
    // Every triangle shares vertex 0 and one edge with its neighbour. A count of 2 reads vertices
    // 0 to 3 and draws (0, 1, 2) and (0, 2, 3).
    for (std::size_t i = 2; i <= count + 1; ++i) {
      const RasterVertex next = vertex(i);
      raster.Triangle(pivot, previous, next);
      previous = next;
    }
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                        D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (levels > 1 || usage != 0 || format != D3DFMT_A8R8G8B8 || pool != D3DPOOL_MANAGED) {
    return D3DERR_INVALIDCALL;
  }
  *texture = IDirect3DTexture8::Create(width, height);
  return *texture ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice8::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  // Done before the scene is marked open, and so before its drawing: a size change clears the
  // buffer and would wipe anything drawn earlier.
  if (followWindowSize_) FollowWindowSize();
  inScene_ = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT IDirect3DDevice8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                float /*z*/, DWORD /*stencil*/) {
  if (count > 0 && rects == nullptr) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_TARGET) == 0) return D3D_OK;
  // For an X8R8G8B8 buffer the alpha is forced, so color 0x00102030 is stored as 0xFF102030.
  const std::uint32_t value = color | (format_ == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u);
  const int pitch = IDirect3DTexture8::PitchFor(static_cast<UINT>(width_)) / 4;
  // Clips to the buffer before writing. On a buffer 8 wide and 8 high, the rectangle (-5, 0) to
  // (10, 4) fills columns 0 to 7 of rows 0 to 3; one that is empty, inverted or wholly outside
  // fills nothing.
  auto fill = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max<LONG>(x1, 0);
    y1 = std::max<LONG>(y1, 0);
    x2 = std::min<LONG>(x2, width_);
    y2 = std::min<LONG>(y2, height_);
    if (x1 >= x2 || y1 >= y2) return;
    for (LONG y = y1; y < y2; ++y) {
      std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * pitch;
      FillPixels(row + x1, static_cast<std::size_t>(x2 - x1), value);
    }
  };
  if (count == 0) {
    fill(0, 0, width_, height_);
  } else {
    for (DWORD i = 0; i < count; ++i) fill(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice8::Present(const RECT* source, const RECT* dest, HWND window,
                                  const void* dirtyRegion) {
  if (source != nullptr || dest != nullptr || dirtyRegion != nullptr) return D3DERR_INVALIDCALL;
  // A window passed in replaces the device's own for this call only.
  const HWND target = window ? window : window_;
  if (target == nullptr) return D3D_OK;  // offscreen: nothing to show
  return PresentToWindow(target, BackBuffer()) ? D3D_OK : D3DERR_INVALIDCALL;
}

// With no window to follow, the size stays as given until ResizeBackBuffer is called.
RefPtr<IDirect3DDevice8> CreateOffscreenDevice(UINT width, UINT height, D3DFORMAT format) {
  return RefPtr<IDirect3DDevice8>(
      IDirect3DDevice8::Create(width, height, format, nullptr, false, nullptr));
}
