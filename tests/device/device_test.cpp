// The Direct3D object, the device's calls and their refusals, textures'
// lifetimes, Clear, the back buffer and its size, and the window link.

#include <algorithm>
#include <cstring>

#include "device/window_link.h"
#include "draw_fixture.h"

namespace {

D3DPRESENT_PARAMETERS ViewerParameters() {
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  return pp;
}

TEST(Direct3D, OnlyTheSdkVersionOfTheViewerIsAccepted) {
  EXPECT_EQ(Direct3DCreate8(219), nullptr);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST(Direct3D, DisplayModeIsXRGB) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DDISPLAYMODE mode{};
  EXPECT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_TRUE(FAILED(d3d->GetAdapterDisplayMode(1, &mode)));
  d3d->Release();
}

TEST(Direct3D, HalIsRefusedAndRefGivesTheSoftwareDevice) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp = ViewerParameters();
  IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(&pp);  // must be overwritten
  EXPECT_TRUE(FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device)));
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, nullptr,
                              D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device),
            D3D_OK);
  ASSERT_NE(device, nullptr);
  // The device holds the Direct3D object until it goes.
  EXPECT_EQ(d3d->AddRef(), 3u);
  EXPECT_EQ(d3d->Release(), 2u);
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST(Direct3D, RefusesFullScreenAndUnknownFormats) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  IDirect3DDevice8* device = nullptr;
  D3DPRESENT_PARAMETERS full = ViewerParameters();
  full.Windowed = FALSE;
  EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &full, &device)));
  D3DPRESENT_PARAMETERS odd = ViewerParameters();
  odd.BackBufferFormat = D3DFMT_D16;
  EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &odd, &device)));
  EXPECT_TRUE(FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, nullptr, &device)));
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(d3d->Release(), 0u);
}

TEST(Direct3D, DeviceWithoutWindowFollowsTheHeadlessClientSize) {
  SetHeadlessClientSize(320, 200);
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS pp = ViewerParameters();
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &pp, &device), D3D_OK);
  EXPECT_EQ(device->BackBuffer().width, 320);
  EXPECT_EQ(device->BackBuffer().height, 200);
  SetHeadlessClientSize(100, 50);
  device->BeginScene();
  EXPECT_EQ(device->BackBuffer().width, 100);
  EXPECT_EQ(device->BackBuffer().height, 50);
  device->EndScene();
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  device->Release();

  // An explicit size stays.
  pp.BackBufferWidth = 64;
  pp.BackBufferHeight = 48;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, 0, &pp, &device), D3D_OK);
  device->BeginScene();
  EXPECT_EQ(device->BackBuffer().width, 64);
  EXPECT_EQ(device->BackBuffer().height, 48);
  device->EndScene();
  device->Release();
  d3d->Release();
  SetHeadlessClientSize(640, 480);
}

// A window layer of the test's own: one window, whose client size the test
// sets, and the last pixels shown in it.
struct FakeWindowLayer {
  static inline char windowObject = 0;
  static inline HWND window = reinterpret_cast<HWND>(&windowObject);
  static inline RECT client{0, 0, 40, 30};
  static inline BackBufferView shown{};
  static inline int presents = 0;

  FakeWindowLayer() {
    WindowLink link;
    link.clientRect = [](HWND w, RECT* rect) -> BOOL {
      if (w != window) return FALSE;
      *rect = client;
      return TRUE;
    };
    link.present = [](HWND w, const BackBufferView& pixels) {
      if (w != window) return false;
      shown = pixels;
      ++presents;
      return true;
    };
    link.desktopMode = [](UINT* width, UINT* height, UINT* refreshRate) {
      *width = 1920;
      *height = 1080;
      *refreshRate = 60;
    };
    SetWindowLink(link);
  }
  ~FakeWindowLayer() { SetWindowLink(WindowLink{}); }
};

TEST(WindowLink, WithoutAWindowLayerEveryWindowIsUnknown) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 0u);
  EXPECT_EQ(mode.RefreshRate, 0u);
  D3DPRESENT_PARAMETERS pp = ViewerParameters();
  IDirect3DDevice8* device = nullptr;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, FakeWindowLayer::window, 0, &pp, &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  // With a size of its own it draws, but has nowhere to show it.
  pp.BackBufferWidth = 8;
  pp.BackBufferHeight = 8;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, FakeWindowLayer::window, 0, &pp, &device),
            D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  device->Release();
  d3d->Release();
}

TEST(WindowLink, TheDeviceSizesByTheWindowAndPresentsItsBackBufferThere) {
  FakeWindowLayer layer;
  FakeWindowLayer::presents = 0;
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  EXPECT_EQ(mode.Width, 1920u);
  EXPECT_EQ(mode.Height, 1080u);
  EXPECT_EQ(mode.RefreshRate, 60u);
  D3DPRESENT_PARAMETERS pp = ViewerParameters();
  IDirect3DDevice8* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, FakeWindowLayer::window, 0, &pp, &device),
            D3D_OK);
  EXPECT_EQ(device->BackBuffer().width, 40);
  EXPECT_EQ(device->BackBuffer().height, 30);
  FakeWindowLayer::client = RECT{0, 0, 24, 16};
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1.0f, 0);
  device->EndScene();
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(FakeWindowLayer::presents, 1);
  const BackBufferView shown = FakeWindowLayer::shown;
  EXPECT_EQ(shown.pixels, device->BackBuffer().pixels);
  EXPECT_EQ(shown.width, 24);
  EXPECT_EQ(shown.height, 16);
  EXPECT_EQ(shown.At(23, 15), 0xFF123456u);
  // Presenting to a window the layer does not know fails.
  char otherObject = 0;
  HWND other = reinterpret_cast<HWND>(&otherObject);
  EXPECT_EQ(device->Present(nullptr, nullptr, other, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(FakeWindowLayer::presents, 1);
  device->Release();
  d3d->Release();
  FakeWindowLayer::client = RECT{0, 0, 40, 30};
}

TEST(Device, RefusesBadStatesAndChangesNothing) {
  auto device = CreateOffscreenDevice(4, 4, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(FAILED(device->SetRenderState(D3DRS_CULLMODE, 0)));
  EXPECT_TRUE(FAILED(device->SetRenderState(D3DRS_SRCBLEND, 99)));
  EXPECT_TRUE(FAILED(device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(9999), 0)));
  EXPECT_EQ(device->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
  EXPECT_TRUE(FAILED(device->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_ADD)));
  EXPECT_TRUE(FAILED(device->SetTextureStageState(0, D3DTSS_COLOROP, 12345)));
  EXPECT_TRUE(FAILED(device->SetTextureStageState(0, D3DTSS_COLORARG1, 77)));
  EXPECT_TRUE(FAILED(device->SetTexture(3, nullptr)));
  EXPECT_TRUE(FAILED(device->SetVertexShader(D3DFVF_DIFFUSE)));  // no position
  EXPECT_TRUE(FAILED(device->SetVertexShader(0x1C4 | 0x200)));
  // The default states still draw a plain white fan.
  const std::vector<stTexturedVertex> quad = Quad(0, 0, 4, 4);
  device->SetVertexShader(0x1C4);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(stTexturedVertex));
  EXPECT_EQ(device->BackBuffer().At(1, 1), 0xFFFFFFFFu);
}

TEST(Device, RefusesDrawsItCannotRead) {
  auto device = CreateOffscreenDevice(4, 4);
  const std::vector<stTexturedVertex> quad = Quad(0, 0, 4, 4);
  EXPECT_TRUE(FAILED(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), 32)));  // no format yet
  device->SetVertexShader(0x1C4);
  EXPECT_TRUE(FAILED(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, nullptr, 32)));
  EXPECT_TRUE(FAILED(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), 20)));  // too small
  EXPECT_TRUE(FAILED(device->DrawPrimitiveUP(static_cast<D3DPRIMITIVETYPE>(4), 2, quad.data(), 32)));
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 0, quad.data(), 32), D3D_OK);
}

TEST_F(DrawTest, VerticesAreReadAtTheGivenStride) {
  struct Padded {
    stTexturedVertex v;
    float extra[2];
  };
  SelectDiffuse();
  std::vector<Padded> quad;
  for (const stTexturedVertex& v : Quad(2, 2, 6, 6, 0xFF112233u)) quad.push_back({v, {1e30f, -1e30f}});
  Device()->SetVertexShader(0x1C4);
  ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Padded)), D3D_OK);
  EXPECT_EQ(Picture(), (std::vector<std::string>{"........", "........", "..####..", "..####..",
                                                 "..####..", "..####..", "........", "........"}));
  EXPECT_EQ(Pixel(3, 3), 0xFF112233u);
}

TEST_F(DrawTest, PositionOnlyVerticesAreWhite) {
  SelectDiffuse();
  const float quad[4][4] = {{0, 0, 0, 1}, {8, 0, 0, 1}, {8, 8, 0, 1}, {0, 8, 0, 1}};
  Device()->SetVertexShader(D3DFVF_XYZRHW);
  ASSERT_EQ(Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, 16), D3D_OK);
  EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
}

TEST(Device, HoldsATextureWhileItIsSet) {
  auto device = CreateOffscreenDevice(4, 4);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  device->SetTexture(0, t);
  device->SetTexture(0, t);  // setting it again takes no second reference
  EXPECT_EQ(t->AddRef(), 3u);
  EXPECT_EQ(t->Release(), 2u);
  device->SetTexture(0, nullptr);
  EXPECT_EQ(t->AddRef(), 2u);
  EXPECT_EQ(t->Release(), 1u);
  device->SetTexture(1, t);
  device.reset();  // the device lets go of it when it goes
  EXPECT_EQ(t->Release(), 0u);
}

TEST(Device, CreateTextureRefusesWhatItDoesNotOffer) {
  auto device = CreateOffscreenDevice(4, 4);
  struct Case {
    const char* name;
    UINT width, height, levels;
    DWORD usage;
    D3DFORMAT format;
  };
  const Case cases[] = {{"zero width", 0, 4, 1, 0, D3DFMT_A8R8G8B8},
                        {"zero height", 4, 0, 1, 0, D3DFMT_A8R8G8B8},
                        {"too wide", 16385, 1, 1, 0, D3DFMT_A8R8G8B8},
                        {"mipmaps", 4, 4, 3, 0, D3DFMT_A8R8G8B8},
                        {"a usage", 4, 4, 1, 1, D3DFMT_A8R8G8B8},
                        {"another format", 4, 4, 1, 0, D3DFMT_X8R8G8B8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DTexture8* t = reinterpret_cast<IDirect3DTexture8*>(device.get());
    EXPECT_TRUE(FAILED(device->CreateTexture(c.width, c.height, c.levels, c.usage, c.format,
                                             D3DPOOL_MANAGED, &t)));
    EXPECT_EQ(t, nullptr);
  }
  IDirect3DTexture8* t = nullptr;
  EXPECT_TRUE(FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, static_cast<D3DPOOL>(0), &t)));
  EXPECT_EQ(device->CreateTexture(3, 5, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  t->Release();
}

TEST(Texture, DescribesItsLevelAndLocksOnlyOnce) {
  IDirect3DTexture8* t = IDirect3DTexture8::Create(3, 2);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(t->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Height, 2u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(FAILED(t->GetLevelDesc(1, &desc)));

  D3DLOCKED_RECT whole{}, again{};
  ASSERT_EQ(t->LockRect(0, &whole, nullptr, D3DLOCK_NOSYSLOCK), D3D_OK);
  EXPECT_TRUE(FAILED(t->LockRect(0, &again, nullptr, 0)));
  EXPECT_EQ(t->UnlockRect(0), D3D_OK);
  EXPECT_TRUE(FAILED(t->UnlockRect(0)));

  const RECT part{1, 1, 3, 2};
  D3DLOCKED_RECT sub{};
  ASSERT_EQ(t->LockRect(0, &sub, &part, 0), D3D_OK);
  EXPECT_EQ(static_cast<unsigned char*>(sub.pBits),
            static_cast<unsigned char*>(whole.pBits) + whole.Pitch + 4);
  t->UnlockRect(0);
  const RECT outside{2, 0, 4, 1};
  EXPECT_TRUE(FAILED(t->LockRect(0, &sub, &outside, 0)));
  EXPECT_EQ(t->Release(), 0u);
}

TEST_F(DrawTest, ClearFillsTheTargetOrItsRectanglesClipped) {
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030u, 1.0f, 0);
  EXPECT_EQ(Pixel(7, 7), 0xFF102030u);
  Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kBackground, 1.0f, 0);
  const D3DRECT rects[2] = {{-5, -5, 2, 1}, {6, 6, 100, 100}};
  Device()->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
  EXPECT_EQ(Picture(), (std::vector<std::string>{"##......", "........", "........", "........",
                                                 "........", "........", "......##", "......##"}));
  EXPECT_TRUE(PaddingUntouched());
  // The depth buffer alone leaves the colours.
  Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0xFF123456u, 1.0f, 0);
  EXPECT_EQ(Pixel(3, 3), kBackground);
}

TEST(Device, BackBufferRowsArePaddedAndResizable) {
  auto device = CreateOffscreenDevice(10, 3);
  BackBufferView view = device->BackBuffer();
  EXPECT_EQ(view.width, 10);
  EXPECT_EQ(view.height, 3);
  EXPECT_EQ(view.pitch, 64);
  EXPECT_EQ(device->ResizeBackBuffer(17, 2), D3D_OK);
  view = device->BackBuffer();
  EXPECT_EQ(view.width, 17);
  EXPECT_EQ(view.pitch, 128);
  EXPECT_TRUE(FAILED(device->ResizeBackBuffer(0, 2)));
  EXPECT_EQ(CreateOffscreenDevice(0, 5), nullptr);
  EXPECT_EQ(CreateOffscreenDevice(5, 5, D3DFMT_D16), nullptr);
}

TEST(Device, ScenesDoNotNest) {
  auto device = CreateOffscreenDevice(4, 4);
  EXPECT_TRUE(FAILED(device->EndScene()));
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_TRUE(FAILED(device->BeginScene()));
  EXPECT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  const RECT r{0, 0, 1, 1};
  EXPECT_TRUE(FAILED(device->Present(&r, nullptr, nullptr, nullptr)));
}

}  // namespace

TEST(Texture, LevelsOfEverySizeStartZeroedAndHoldWhatIsWritten) {
  // Small levels come from the heap, large ones from mappings of their own.
  for (UINT size : {1u, 100u, 700u, 1030u, 4096u}) {
    SCOPED_TRACE(size);
    IDirect3DTexture8* t = IDirect3DTexture8::Create(size, size);
    ASSERT_NE(t, nullptr);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), D3D_OK);
    auto* bytes = static_cast<uint8_t*>(locked.pBits);
    const size_t total = static_cast<size_t>(locked.Pitch) * size;
    EXPECT_TRUE(std::all_of(bytes, bytes + total, [](uint8_t b) { return b == 0; }));
    std::memset(bytes, 0xA5, total);  // the whole level, padding included
    t->UnlockRect(0);
    EXPECT_EQ(t->Texels()[total / 4 - 1], 0xA5A5A5A5u);
    EXPECT_EQ(t->Release(), 0u);
  }
}
