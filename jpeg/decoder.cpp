// The decoder's entry and its MCU loop.
#include "jpeg/decoder.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/trace.h"
#include "jpeg/entropy_rules.h"
#include "jpeg/fast_entropy.h"

namespace {

// What decoding needs from the header: a frame with a size inside the
// limits, component 1 with a usable MCU shape, and components 1, 2 and 3
// declared in the frame header (with a quantization table) and listed in
// the scan (with both Huffman tables). An image with no lines or no
// samples per line is refused as well: there is nothing to decode.
bool IsHeaderDecodable(const stJPEGDecoder* decoder) {
  const int width = decoder->width;
  const int height = decoder->height;
  if (width <= 0 || height <= 0) return false;
  if (width > kMaxJPEGDimension || height > kMaxJPEGDimension) return false;
  if (static_cast<long long>(width) * height > kMaxJPEGPixels) return false;
  const stJPEGComponent& luma = decoder->components[1];
  if (luma.H == 0 || luma.V == 0 || luma.H * luma.V > 4) return false;
  for (int id = 1; id <= 3; ++id) {
    const stJPEGComponent& component = decoder->components[id];
    if (component.quantTable == nullptr || component.acTable == nullptr ||
        component.dcTable == nullptr)
      return false;
  }
  return true;
}

// Allocates the output buffer unless there is one already, zero-filled
// when asked. Returns false when it cannot be allocated.
bool PreparePixels(stJPEGDecoder* decoder, bool zeroFill) {
  if (decoder->pixels != nullptr) return true;
  if (decoder->width <= 0 || decoder->height <= 0) return false;
  const std::size_t size = static_cast<std::size_t>(decoder->width) *
                           static_cast<std::size_t>(decoder->height) * 3;
  decoder->pixels = new (std::nothrow) unsigned char[size];
  if (decoder->pixels == nullptr) return false;
  if (zeroFill) std::memset(decoder->pixels, 0, size);
  return true;
}

void ResetScanState(stJPEGDecoder* decoder) {
  for (stJPEGComponent& component : decoder->components) component.prevDC = 0;
  decoder->bitBuffer = 0;
  decoder->bitCount = 0;
  decoder->padBits = 0;
}

// The MCU shape of component 1 that both MCU loops can decode.
bool HasDecodableShape(const stJPEGDecoder* decoder) {
  const int H = static_cast<int>(decoder->components[1].H);
  const int V = static_cast<int>(decoder->components[1].V);
  return decoder->components[1].H <= 4 && decoder->components[1].V <= 4 && IsValidMCUShape(H, V);
}

// Shared by both MCU loops: the shape check, the buffer and the reset.
// Returns false when the image cannot be decoded.
bool BeginImage(stJPEGDecoder* decoder, bool zeroFill) {
  if (!HasDecodableShape(decoder)) return false;
  // A failed allocation refuses the image: the caller gets an empty one.
  if (!PreparePixels(decoder, zeroFill)) return false;
  ResetScanState(decoder);
  return true;
}

// The entry's steps up to the MCU loop: the context, the header walk and
// the checks. Returns the context ready for the loop, or null (traced as
// the walk traces) when the image cannot be decoded.
std::unique_ptr<stJPEGDecoder> OpenImage(const unsigned char* data, int length) {
  std::unique_ptr<stJPEGDecoder> decoder(new (std::nothrow) stJPEGDecoder());
  if (!decoder) {
    dprintf("Not enough memory to alloc the structure need for decompressing\n");
    return nullptr;
  }
  bool headerRead = false;
  if (data != nullptr && length >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
    decoder->streamStart = data + 2;
    decoder->streamLength = length - 2;
    if (ReadJPEGHeaders(decoder.get(), decoder->streamStart) < 0)
      dprintf("ERROR > parsing jpg header\n");
    else
      headerRead = true;
  } else {
    dprintf("Not a JPG file ?\n");
    dprintf("ERROR > parsing jpg header\n");
  }
  if (!headerRead || !IsHeaderDecodable(decoder.get())) return nullptr;
  dprintf("Decoding JPEG image...\n");
  return decoder;
}

using ImageLoop = int (*)(stJPEGDecoder*);

int DecodeWith(ImageLoop decodeImage, const unsigned char* data, int length,
               unsigned char** pixelsOut, int* widthOut, int* heightOut) {
  std::unique_ptr<stJPEGDecoder> decoder = OpenImage(data, length);
  if (!decoder) return 0;
  if (decodeImage(decoder.get()) < 0) {
    delete[] decoder->pixels;
    return 0;
  }
  *widthOut = decoder->width;
  *heightOut = decoder->height;
  *pixelsOut = decoder->pixels;
  return 1;
}

}  // namespace

int DecodeJPEG(const unsigned char* data, int length, unsigned char** pixelsOut, int* widthOut,
               int* heightOut) {
  return DecodeWith(DecodeImage, data, length, pixelsOut, widthOut, heightOut);
}

int DecodeJPEGPlain(const unsigned char* data, int length, unsigned char** pixelsOut,
                    int* widthOut, int* heightOut) {
  return DecodeWith(DecodeImagePlain, data, length, pixelsOut, widthOut, heightOut);
}

int DecodeJPEGInto(const unsigned char* data, int length, JPEGTargetFn acquire, void* context,
                   int* widthOut, int* heightOut) {
  std::unique_ptr<stJPEGDecoder> decoder = OpenImage(data, length);
  if (!decoder || !HasDecodableShape(decoder.get())) return 0;
  const stJPEGTarget target = acquire(context, decoder->width, decoder->height);
  if (target.base == nullptr || target.pitch < static_cast<std::ptrdiff_t>(decoder->width) * 4 ||
      target.pitch % 4 != 0)
    return 0;
  ResetScanState(decoder.get());
  // The fast loop writes every pixel, so the target needs no filling.
  DecodeScanFast(decoder.get(), reinterpret_cast<unsigned char*>(target.base), target.pitch,
                 target.order == JPEGWordOrder::RGBA ? PixelLayout::RGBA : PixelLayout::ARGB);
  *widthOut = decoder->width;
  *heightOut = decoder->height;
  return 1;
}

int DecodeJPEGToRGBA(const unsigned char* data, int length, uint32_t** pixelsOut, int* widthOut,
                     int* heightOut) {
  uint32_t* pixels = nullptr;
  const JPEGTargetFn allocate = [](void* context, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    uint32_t*& out = *static_cast<uint32_t**>(context);
    out = new (std::nothrow) uint32_t[count];
    return stJPEGTarget{out, static_cast<std::ptrdiff_t>(width) * 4, JPEGWordOrder::RGBA};
  };
  if (!DecodeJPEGInto(data, length, allocate, &pixels, widthOut, heightOut)) return 0;
  *pixelsOut = pixels;
  return 1;
}

int DecodeImage(stJPEGDecoder* decoder) {
  // The fast loop writes every pixel of the image (the MCUs cover it), so
  // the zero fill would only be overwritten.
  if (!BeginImage(decoder, false)) return -1;
  DecodeScanFast(decoder, decoder->pixels, static_cast<std::ptrdiff_t>(decoder->width) * 3,
                 PixelLayout::RGB);
  return 0;
}

int DecodeImagePlain(stJPEGDecoder* decoder) {
  if (!BeginImage(decoder, true)) return -1;
  const int H = static_cast<int>(decoder->components[1].H);
  const int V = static_cast<int>(decoder->components[1].V);
  const int width = decoder->width;
  const int height = decoder->height;
  for (int y = 0; y < height; y += 8 * V) {
    for (int x = 0; x < width; x += 8 * H) {
      decoder->mcuOut = decoder->pixels + (static_cast<std::size_t>(y) * width + x) * 3;
      DecodeMCU(decoder, H, V);
      StoreMCU(decoder, H, V, x, y, width, height);
    }
  }
  return 0;
}
