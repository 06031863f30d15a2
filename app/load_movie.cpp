#include "app/load_movie.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "swf/limits.h"

bool ExplainReadResult(const std::string& path, int result, int error) {
  switch (result) {
    case 0:
      return true;
    case 1:
      std::cerr << "swfview: '" << path << "' is not an SWF movie\n";
      return false;
    case 3:
      std::cerr << "swfview: '" << path << "' is larger than the limit of "
                << (kMaxFileSize >> 20) << " MiB\n";
      return false;
    default:
      std::cerr << "swfview: cannot open '" << path << "': " << std::strerror(error) << "\n";
      return false;
  }
}

void WarnAboutDamage(const stLoadReport& report) {
  if (report.Damaged) {
    std::cerr << "swfview: warning: ";
    if (report.TagIndex < 0) {
      std::cerr << report.What << "\n";
    } else {
      std::cerr << "tag " << report.TagIndex << " (" << TagName(report.TagCode) << ", code "
                << report.TagCode << ") is damaged: " << report.What << "\n";
    }
  }
  if (report.LimitReached) std::cerr << "swfview: warning: " << report.Limit << "\n";
}

bool LoadMovieForCommand(const std::string& path, stSWFHeader& movie, stLoadReport& report) {
  errno = 0;
  const int result = ReadSWFFile(path.c_str(), movie, &report);
  const int error = errno;
  if (!ExplainReadResult(path, result, error)) return false;
  WarnAboutDamage(report);
  return true;
}
