// Build step: checks that the program's icon decodes as a PNG image and writes it out as C++ source,
// so a program is never built without its window and tray icon.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "png/png_decoder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_icon <icon.png> <output.cpp>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "embed_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = tolmur::decode_png(png);
  if (!image || image->width == 0 || image->height == 0) {
    std::fprintf(stderr, "embed_icon: %s is not a readable PNG image\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "// Generated from " << argv[1] << " by embed_icon.\n"
      << "#include \"config/default_window_icon.h\"\n\n"
      << "namespace tolmur::config {\nnamespace {\nconstexpr std::uint8_t kIconPng[] = {";
  for (std::size_t i = 0; i < png.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << int(png[i]) << ",";
  out << "\n};\n}  // namespace\n\n"
      << "std::span<const std::uint8_t> default_window_icon_png() { return kIconPng; }\n\n"
      << "}  // namespace tolmur::config\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "embed_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
