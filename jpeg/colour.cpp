// Colour conversion (JFIF YCbCr to RGB, single precision with truncation)
// and the store of one finished MCU into the output image, clipped to it.
#include "jpeg/colour_kernel.h"
#include "jpeg/decoder.h"
#include "jpeg/entropy_rules.h"

void YCbCrToRGB(int Y, int Cr, int Cb, int* R, int* G, int* B) {
  unsigned char rgb[3];
  ConvertPixel(Y, Cr, Cb, rgb);
  *R = rgb[0];
  *G = rgb[1];
  *B = rgb[2];
}

void StoreMCU(stJPEGDecoder* decoder, int H, int V, int x, int y, int width, int height) {
  if (!IsValidMCUShape(H, V) || decoder->mcuOut == nullptr) return;
  const int mcuWidth = 8 * H;
  const int cols = mcuWidth < width - x ? mcuWidth : width - x;
  const int rows = 8 * V < height - y ? 8 * V : height - y;
  for (int i = 0; i < rows; ++i) {
    const unsigned char* luma = decoder->lumaPlane + i * mcuWidth;
    const int chromaRow = (i / V) * 8;
    unsigned char* out = decoder->mcuOut + static_cast<long>(i) * width * 3;
    for (int j = 0; j < cols; ++j) {
      const int chroma = chromaRow + j / H;
      ConvertPixel(luma[j], decoder->crPlane[chroma], decoder->cbPlane[chroma], out + 3 * j);
    }
  }
}
