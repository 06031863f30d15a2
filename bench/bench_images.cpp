#include "bench_images.h"

#include "tools/jpeg_encode/jpeg_encode.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include <png.h>

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  const std::string tail(suffix);
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

BenchImage LoadPNG(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  BenchImage out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return out;
}

BenchImage LoadJPEG(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  BenchImage out;
  if (!DecodeWithLibjpeg(jpeg, LibjpegMode::Default, out.rgb, &out.width, &out.height)) return {};
  return out;
}

}  // namespace

BenchImage LoadPhoto(const std::string& path) {
  if (EndsWith(path, ".png")) return LoadPNG(path);
  return LoadJPEG(path);
}

BenchImage MakePhotoLikeImage(int width, int height) {
  BenchImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  SeededRandom random{12345};
  std::vector<float> lattice(64 * 64);
  for (float& v : lattice) v = (random.Next() & 0xFFFF) / 65535.0f;
  auto noise = [&](double x, double y) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const double tx = x - x0, ty = y - y0;
    auto node = [&](int i, int j) { return lattice[(i & 63) * 64 + (j & 63)]; };
    const double a = node(x0, y0) + (node(x0 + 1, y0) - node(x0, y0)) * tx;
    const double b = node(x0, y0 + 1) + (node(x0 + 1, y0 + 1) - node(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
  };
  auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double shape = noise(x / 211.0, y / 197.0);
      const double texture = 0.5 * noise(x / 23.0, y / 29.0) + 0.3 * noise(x / 5.0, y / 7.0) +
                             0.2 * noise(x / 1.7, y / 1.9);
      const double edge = std::sin(x / 97.0 + 3 * shape) > 0.6 ? 40 : 0;
      const double grain = static_cast<int>(random.Next() % 13) - 6;
      const double light = 40 + 160 * shape + 50 * texture + edge + grain;
      uint8_t* p = &image.rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = clamp(light * (0.8 + 0.3 * texture));
      p[1] = clamp(light * (0.9 - 0.2 * shape) + 10);
      p[2] = clamp(light * (0.6 + 0.5 * (1.0 - static_cast<double>(y) / height)));
    }
  }
  return image;
}

std::vector<uint8_t> EncodeJPEG(const BenchImage& image, int quality, bool chroma420) {
  const int factor = chroma420 ? 2 : 1;
  return EncodeJPEG(image.rgb, image.width, image.height, quality, factor, factor);
}
