// Loading: a movie of 64 JPEG bitmaps of 1024 x 768 reaches its first frame
// (read, inflate, decode, textures) against libjpeg-turbo decoding the same
// 64 images one after another; how the load scales over the cores; and the
// peak memory of a load against what the movie holds.
//
//   bench_load [--photo=PATH] [--runs=N] [--write-movie=PATH]
//
// --write-movie writes the movie to PATH and stops, for profiling.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/player.h"
#include "app/shell.h"
#include "bench_images.h"
#include "platform/d3d8.h"
#include "platform/services.h"
#include "platform/window.h"
#include "swf/bitmaps.h"
#include "swf/writer.h"

namespace {

constexpr int kImages = 64;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

const char* const kPhotoCandidates[] = {
    "/usr/share/backgrounds/mate/nature/TwoWings.jpg",
    "/usr/share/backgrounds/mate/nature/LadyBird.jpg",
    "/usr/share/backgrounds/mate/nature/Garden.jpg",
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// 64 different 1024 x 768 views of the photograph (windows at different
// places, alternately mirrored), each encoded at quality 85, 4:2:0.
std::vector<std::vector<uint8_t>> MakeImages(const BenchImage& photo) {
  std::vector<std::vector<uint8_t>> out;
  for (int i = 0; i < kImages; ++i) {
    BenchImage view;
    view.width = kWidth;
    view.height = kHeight;
    view.rgb.resize(static_cast<size_t>(kWidth) * kHeight * 3);
    const int ox = (i * 97) % std::max(1, photo.width - kWidth);
    const int oy = (i * 53) % std::max(1, photo.height - kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int sx = std::min(photo.width - 1, (i % 2 ? kWidth - 1 - x : x) + ox);
        const int sy = std::min(photo.height - 1, y + oy);
        std::memcpy(&view.rgb[(static_cast<size_t>(y) * kWidth + x) * 3],
                    &photo.rgb[(static_cast<size_t>(sy) * photo.width + sx) * 3], 3);
      }
    }
    out.push_back(EncodeJPEG(view, 85, true));
  }
  return out;
}

std::string WriteMovie(const std::vector<std::vector<uint8_t>>& images, size_t& inflated) {
  MovieWriter m;
  for (size_t i = 0; i < images.size(); ++i) {
    m.Tags.Tag(21, WriteDefineBitsJPEG2(static_cast<uint16_t>(i + 1), images[i]));
  }
  m.Tags.ShowFrame().End();
  inflated = m.Finish(false).size();
  const Bytes file = m.Finish(true);
  const std::string path = "/tmp/swfview-bench-load-" + std::to_string(getpid()) + ".swf";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

// Load to the first frame on an offscreen device, with the given threads.
double TimeLoad(const std::string& path, int threads, IDirect3DDevice8* device) {
  SetLoadThreads(threads);
  const auto t0 = Clock::now();
  g_player.Load(device, path.c_str());
  g_pDevice = device;
  RenderFrame();
  const auto t1 = Clock::now();
  g_player.Clear();
  g_pDevice = nullptr;
  return Seconds(t0, t1);
}

double TimeLibjpeg(const std::vector<std::vector<uint8_t>>& images) {
  std::vector<uint8_t> out;
  const auto t0 = Clock::now();
  for (const auto& jpeg : images) DecodeWithLibjpeg(jpeg, LibjpegMode::Default, out);
  return Seconds(t0, Clock::now());
}

// Peak resident memory of a fresh process that loads the movie once.
long PeakLoadKiB(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    RefPtr<IDirect3DDevice8> device = CreateOffscreenDevice(640, 480);
    g_player.Load(device.get(), path.c_str());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::FILE* out = std::fopen((path + ".rss").c_str(), "w");
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  long kib = -1;
  if (std::FILE* in = std::fopen((path + ".rss").c_str(), "r")) {
    if (std::fscanf(in, "%ld", &kib) != 1) kib = -1;
    std::fclose(in);
  }
  std::remove((path + ".rss").c_str());
  return kib;
}

// Resident memory of a fresh process that does nothing: the floor.
long IdleKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string photoPath;
  std::string keepPath;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--photo=", 8) == 0) photoPath = argv[i] + 8;
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
    if (std::strncmp(argv[i], "--write-movie=", 14) == 0) keepPath = argv[i] + 14;
  }
  BenchImage photo;
  std::string source = "generated photo-like image";
  std::vector<std::string> candidates;
  if (!photoPath.empty()) candidates.push_back(photoPath);
  for (const char* c : kPhotoCandidates) candidates.emplace_back(c);
  for (const std::string& c : candidates) {
    photo = LoadPhoto(c);
    if (photo.width >= kWidth && photo.height >= kHeight) {
      source = c;
      break;
    }
  }
  if (photo.width < kWidth || photo.height < kHeight) photo = MakePhotoLikeImage(2560, 1600);

  const long idleKiB = IdleKiB();
  const auto images = MakeImages(photo);
  size_t inflated = 0;
  const std::string path = WriteMovie(images, inflated);
  if (!keepPath.empty()) {
    const bool moved = std::rename(path.c_str(), keepPath.c_str()) == 0;
    std::printf("%s %s\n", moved ? "wrote" : "cannot write", keepPath.c_str());
    return moved ? 0 : 1;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const long long fileSize = static_cast<long long>(file.tellg());

  SetHeadlessClientSize(640, 480);
  RefPtr<IDirect3DDevice8> device = CreateOffscreenDevice(640, 480);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  double turbo = 1e9, one = 1e9, all = 1e9;
  for (int r = 0; r < runs; ++r) {
    turbo = std::min(turbo, TimeLibjpeg(images));
    one = std::min(one, TimeLoad(path, 1, device.get()));
    all = std::min(all, TimeLoad(path, cores, device.get()));
  }
  const long peakKiB = PeakLoadKiB(path);
  std::remove(path.c_str());

  const double pixels = static_cast<double>(kImages) * kWidth * kHeight * 4;
  const double boundKiB = (1.25 * (static_cast<double>(fileSize) + static_cast<double>(inflated) + pixels) +
                           16.0 * 1024 * 1024) / 1024.0;
  std::printf("source: %s\n", source.c_str());
  std::printf("movie: %d JPEG bitmaps of %dx%d, %lld bytes (CWS), %zu bytes inflated\n", kImages,
              kWidth, kHeight, fileSize, inflated);
  std::printf("%-44s %10s %10s %8s\n", "measure", "figure", "target", "ok");
  std::printf("%-44s %9.1fms %10s\n", "libjpeg-turbo, 64 decodes one after another", turbo * 1e3, "");
  std::printf("%-44s %9.1fms %10s\n", "load to first frame, 1 thread", one * 1e3, "");
  std::printf("%-44s %9.1fms %10s\n", ("load to first frame, " + std::to_string(cores) + " threads").c_str(),
              all * 1e3, "");
  std::printf("%-44s %10.2f %10s %8s\n", "ratio: libjpeg-turbo / our load (all cores)", turbo / all, ">= 1.00",
              turbo / all >= 1.0 ? "yes" : "NO");
  const double scaling = one / all;
  std::printf("%-44s %10.2f %10.2f %8s\n", "scaling: 1 thread / all cores", scaling, 0.7 * cores,
              scaling >= 0.7 * cores ? "yes" : "NO");
  std::printf("%-44s %8.1fMiB %8.1fMiB %8s\n", "peak memory of a load (process)", peakKiB / 1024.0,
              boundKiB / 1024.0, peakKiB <= boundKiB ? "yes" : "NO");
  std::printf("%-44s %8.1fMiB\n", "  of which the idle process", idleKiB / 1024.0);
  return 0;
}
