// Decoding speed of DecodeJPEG against libjpeg-turbo, on the same images in
// one run: libjpeg-turbo in its default mode and in its float-IDCT,
// no-fancy-upsampling mode (the decoding closest to ours); and
// DecodeJPEGToRGBA. Prints megapixels per second for each and our ratio to
// each libjpeg-turbo mode.
//
//   bench_jpeg [--photo=PATH|--photo=generated] [Google Benchmark flags]
//
// By default every benchmark runs 5 repetitions, randomly interleaved with
// the others, and the summary takes the best repetition of each: on a busy
// machine that is the figure least disturbed by other work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_images.h"
#include "jpeg/decoder.h"
#include "summary_reporter.h"

namespace {

// Photographs of at least 2560 x 1600 from Debian's mate-backgrounds.
const char* const kPhotoCandidates[] = {
    "/usr/share/backgrounds/mate/nature/TwoWings.jpg",
    "/usr/share/backgrounds/mate/nature/LadyBird.jpg",
    "/usr/share/backgrounds/mate/nature/Garden.jpg",
    "/usr/share/backgrounds/mate/nature/Wood.jpg",
};
constexpr int kMinWidth = 2560;
constexpr int kMinHeight = 1600;

struct Source {
  std::string description;
  BenchImage image;
};

Source ChooseSource(const std::string& requested) {
  if (requested == "generated")
    return {"generated photo-like image (as asked)", MakePhotoLikeImage(kMinWidth, kMinHeight)};
  std::vector<std::string> paths;
  if (!requested.empty()) paths.push_back(requested);
  for (const char* p : kPhotoCandidates) paths.emplace_back(p);
  for (const std::string& path : paths) {
    BenchImage image = LoadPhoto(path);
    if (image.width >= kMinWidth && image.height >= kMinHeight)
      return {path, std::move(image)};
    if (path == requested)
      std::printf("note: %s is missing, unreadable or smaller than %dx%d\n", path.c_str(),
                  kMinWidth, kMinHeight);
  }
  return {"generated photo-like image (no MATE background photo found; install mate-backgrounds)",
          MakePhotoLikeImage(kMinWidth, kMinHeight)};
}

struct Variant {
  std::string name;  // e.g. "q90_420"
  std::vector<uint8_t> jpeg;
  long long pixels;
};

enum class Decoder { Ours, TurboDefault, TurboFloatNoFancy, OursRGBA };
const char* const kDecoderNames[] = {"ours", "turbo", "turbo_float_nofancy", "ours_rgba"};

void DecodeOnce(Decoder decoder, const Variant& variant, benchmark::State& state) {
  if (decoder == Decoder::Ours) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    if (!DecodeJPEG(variant.jpeg.data(), static_cast<int>(variant.jpeg.size()), &pixels, &width,
                    &height))
      state.SkipWithError("DecodeJPEG refused the image");
    benchmark::DoNotOptimize(pixels);
    delete[] pixels;
    return;
  }
  if (decoder == Decoder::OursRGBA) {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (!DecodeJPEGToRGBA(variant.jpeg.data(), static_cast<int>(variant.jpeg.size()), &pixels,
                          &width, &height))
      state.SkipWithError("DecodeJPEGToRGBA refused the image");
    benchmark::DoNotOptimize(pixels);
    delete[] pixels;
    return;
  }
  std::vector<uint8_t> out;
  const LibjpegMode mode =
      decoder == Decoder::TurboDefault ? LibjpegMode::Default : LibjpegMode::FloatNoFancy;
  if (!DecodeWithLibjpeg(variant.jpeg, mode, out)) state.SkipWithError("libjpeg failed");
  benchmark::DoNotOptimize(out.data());
}


std::string BenchmarkName(const Variant& variant, Decoder decoder) {
  return variant.name + "/" + kDecoderNames[static_cast<int>(decoder)];
}

}  // namespace

int main(int argc, char** argv) {
  std::string photo;
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char minTime[] = "--benchmark_min_time=0.3";
  // Defaults first, so that the caller's flags override them.
  std::vector<char*> args = {argv[0], repetitions, interleaving, minTime};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--photo=", 8) == 0)
      photo = argv[i] + 8;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  const Source source = ChooseSource(photo);
  std::printf("Image: %s, %d x %d, re-encoded with libjpeg\n", source.description.c_str(),
              source.image.width, source.image.height);

  std::vector<Variant> variants;
  for (int quality : {90, 75}) {
    for (bool chroma420 : {true, false}) {
      Variant v;
      v.name = "q" + std::to_string(quality) + (chroma420 ? "_420" : "_444");
      v.jpeg = EncodeJPEG(source.image, quality, chroma420);
      v.pixels = static_cast<long long>(source.image.width) * source.image.height;
      variants.push_back(std::move(v));
    }
  }

  for (const Variant& variant : variants) {
    for (Decoder decoder : {Decoder::Ours, Decoder::TurboDefault, Decoder::TurboFloatNoFancy,
                            Decoder::OursRGBA}) {
      benchmark::RegisterBenchmark(BenchmarkName(variant, decoder).c_str(),
                                   [&variant, decoder](benchmark::State& state) {
                                     for (auto _ : state) DecodeOnce(decoder, variant, state);
                                     state.counters["MP/s"] = benchmark::Counter(
                                         static_cast<double>(variant.pixels) / 1e6,
                                         benchmark::Counter::kIsIterationInvariantRate);
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }

  SummaryReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nMegapixels per second, best repetition; turbo = libjpeg-turbo default,\n"
              "turbo_flt = libjpeg-turbo float IDCT without fancy upsampling,\n"
              "ours_rgba = DecodeJPEGToRGBA (packed 32-bit pixels).\n");
  std::printf("%-10s %10s %10s %10s %12s %14s %10s\n", "image", "ours", "turbo", "turbo_flt",
              "ours/turbo", "ours/turbo_flt", "ours_rgba");
  for (const Variant& variant : variants) {
    double mps[4];
    for (int d = 0; d < 4; ++d) {
      const double seconds = reporter.Seconds(BenchmarkName(variant, static_cast<Decoder>(d)));
      mps[d] = seconds > 0 ? variant.pixels / 1e6 / seconds : 0.0;
    }
    if (mps[0] == 0) continue;  // filtered out
    std::printf("%-10s %10.1f %10.1f %10.1f %12.2f %14.2f %10.1f\n", variant.name.c_str(), mps[0],
                mps[1], mps[2], mps[1] > 0 ? mps[0] / mps[1] : 0.0,
                mps[2] > 0 ? mps[0] / mps[2] : 0.0, mps[3]);
  }
  benchmark::Shutdown();
  return 0;
}
