#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/extract.h"
#include "app/load_movie.h"
#include "app/movie_json.h"
#include "app/text_dump.h"
#include "jpeg/trace.h"

namespace {

constexpr const char* kVersion = "swfview 0.1.0";
constexpr const char* kDefaultMovie = "media/explode.swf";

int Dump(const std::string& path, bool asJson) {
  stSWFHeader movie;
  stLoadReport report;
  if (!LoadMovieForCommand(path, movie, report)) return 2;
  const auto doc = MovieToJson(movie);
  if (asJson) {
    std::cout << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  } else {
    PrintMovieText(doc, std::cout);
  }
  return std::cout.good() ? 0 : 3;
}

int Extract(const std::string& dir, const std::string& path) {
  stSWFHeader movie;
  stLoadReport report;
  if (!LoadMovieForCommand(path, movie, report)) return 2;
  return ExtractBitmaps(movie, dir) == 0 ? 0 : 3;
}

}  // namespace

int RunSwfview(int argc, char** argv) {
  CLI::App app{"swfview: a small, exact SWF movie viewer.\n"
               "Plays MOVIE (default media/explode.swf) in a window, or dumps, extracts or renders it."};
  app.set_version_flag("--version", kVersion);

  std::string movie = kDefaultMovie;
  bool dump = false;
  bool dumpJson = false;
  bool trace = false;
  std::string extractDir;
  app.add_option("MOVIE", movie, "The movie to open (\"FWS\" or \"CWS\")");
  auto* dumpOpt = app.add_flag("--dump", dump, "Print the movie's header and tags as a tree");
  auto* jsonOpt = app.add_flag("--dump-json", dumpJson, "Print the header and tags as one JSON document");
  auto* extractOpt =
      app.add_option("--extract", extractDir, "Write every JPEG bitmap as DIR/bitmap-<id>.png")
          ->type_name("DIR");
  app.add_flag("--trace", trace, "Send the reader's and decoder's trace texts to stderr");
  dumpOpt->excludes(jsonOpt)->excludes(extractOpt);
  jsonOpt->excludes(extractOpt);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "swfview: " << e.what() << "\n\n" << app.help();
    return 1;
  }

  if (trace) SetTraceOutput(stderr);
  if (dump || dumpJson) return Dump(movie, dumpJson);
  if (!extractDir.empty()) return Extract(extractDir, movie);
  // Until the window arrives, playing a movie shows its tag tree.
  return Dump(movie, false);
}
