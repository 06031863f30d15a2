/*
 * Passes the fields of RgbImage and Sampling on to EncodeJPEG and lets DecodeWithLibjpeg fill an
 * RgbImage in place, so no codec logic lives here.
 */
#include "libjpeg_codec.h"

#include "tools/jpeg_encode/jpeg_encode.h"

std::vector<uint8_t> EncodeWithLibjpeg(const RgbImage& image, int quality, Sampling sampling,
                                       bool optimizedTables) {
  return EncodeJPEG(image.pixels, image.width, image.height, quality, sampling.h, sampling.v,
                    optimizedTables);
}

RgbImage DecodeWithLibjpegFloat(const std::vector<uint8_t>& jpeg) {
  RgbImage image;
  DecodeWithLibjpeg(jpeg, LibjpegMode::FloatNoFancy, image.pixels, &image.width, &image.height);
  return image;
}
