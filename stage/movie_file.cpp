#include "stage/movie.h"

namespace stage {

std::shared_ptr<const Movie> LoadMovie(const char* path, stLoadReport* report, int* status) {
  auto header = std::make_unique<stSWFHeader>();
  const int rc = ReadSWFFile(path, *header, report, nullptr, ReadMode::Full);
  if (status) *status = rc;
  if (rc != 0) return nullptr;
  return std::make_shared<const Movie>(std::move(header));
}

}  // namespace stage
