// Makes media/showcase.swf, the full renderer's showcase (see showcase.h).
//
// Usage: make_showcase OUTPUT.swf
#include <fstream>
#include <iostream>

#include "tools/make_showcase/showcase.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_showcase OUTPUT.swf\n";
    return 1;
  }
  const Bytes file = showcase::MakeShowcase();
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::cerr << "make_showcase: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cerr << argv[1] << ": " << file.size() << " bytes, " << showcase::kFrames << " frames\n";
  return 0;
}
