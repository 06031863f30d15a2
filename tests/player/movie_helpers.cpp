#include "movie_helpers.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {
std::atomic<int> g_fileCounter{0};
}

TempFile::TempFile(const Bytes& contents) {
  path_ = (std::filesystem::temp_directory_path() /
           ("swfview-player-" + std::to_string(getpid()) + "-" +
            std::to_string(g_fileCounter.fetch_add(1)) + ".swf"))
              .string();
  std::ofstream out(path_, std::ios::binary);
  out.write(reinterpret_cast<const char*>(contents.data()),
            static_cast<std::streamsize>(contents.size()));
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

PlayedMovie::PlayedMovie(const MovieWriter& movie) {
  TempFile file(movie.Finish());
  player.Load(nullptr, file.Path().c_str());
}

void PlayedMovie::Tick(int times) {
  for (int i = 0; i < times; ++i) player.root.Tick(nullptr);
}

std::string Stage(const stDisplayObject& node) {
  std::string out;
  for (const stDisplayObject* child : node.Children) {
    if (child == nullptr) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(child->CharacterID);
    if (!child->IsShape) out += "(" + Stage(*child) + ")";
  }
  return out;
}

int CountChildren(const stDisplayObject& node) {
  int n = 0;
  for (const stDisplayObject* child : node.Children) n += child != nullptr;
  return n;
}

long long CountSubtree(const stDisplayObject& node) {
  long long n = 0;
  for (const stDisplayObject* child : node.Children) {
    if (child != nullptr) n += 1 + CountSubtree(*child);
  }
  return n;
}

int SpriteDepth(const stDisplayObject& node) {
  int deepest = 0;
  for (const stDisplayObject* child : node.Children) {
    if (child != nullptr && !child->IsShape) deepest = std::max(deepest, 1 + SpriteDepth(*child));
  }
  return deepest;
}

std::unique_ptr<stDefineShape> Square(uint16_t id, int x, int y) {
  ShapeBuilder b;
  b.MoveTo(x, y).Line(200, 0).Line(0, 200).Line(-200, 0).Line(0, -200);
  return b.Build(id, MakeRect(x, x + 200, y, y + 200));
}

TagListWriter Ended(TagListWriter tags) {
  tags.End();
  return tags;
}
