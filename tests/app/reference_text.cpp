// The text form as it was printed from the whole document.
#include "tests/app/reference_dump.h"

#include <cstdio>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

bool IsColourKey(const std::string& key) { return key == "Color"; }

std::string Scalar(const std::string& key, const json& v) {
  if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
  if (IsColourKey(key) && v.is_number_unsigned()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v.get<uint32_t>()));
    return buf;
  }
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The tree nests as deep as the movie's sprites, which the reader bounds.
void PrintTree(const json& root, int indent, std::ostream& out);

void PrintTags(const json& tags, int indent, std::ostream& out) {
  int index = 0;
  for (const json& tag : tags) {
    out << std::string(static_cast<size_t>(indent), ' ') << "[" << index++ << "] "
        << tag["Name"].get<std::string>() << " (code " << tag["TagCode"] << ", length "
        << tag["Length"] << (tag["IsLongHeader"] == 1 ? ", long header" : "") << ")\n";
    const json& record = tag["Record"];
    if (record.is_object()) PrintTree(record, indent + 4, out);
  }
}

void PrintTree(const json& object, int indent, std::ostream& out) {
  const std::string pad(static_cast<size_t>(indent), ' ');
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "TagCode" && indent > 0) continue;  // shown on the tag's line
    if (key == "Tags" && v.is_array()) {
      out << pad << "Tags: " << v.size() << "\n";
      PrintTags(v, indent + 2, out);
    } else if (v.is_object()) {
      out << pad << key << ":\n";
      PrintTree(v, indent + 2, out);
    } else if (v.is_array()) {
      out << pad << key << ": " << v.size() << "\n";
      int i = 0;
      for (const json& item : v) {
        if (item.is_object()) {
          out << pad << "  [" << i << "]\n";
          PrintTree(item, indent + 4, out);
        } else {
          out << pad << "  [" << i << "] " << Scalar(key, item) << "\n";
        }
        ++i;
      }
    } else {
      out << pad << key << ": " << Scalar(key, v) << "\n";
    }
  }
}

}  // namespace

void ReferenceMovieText(const json& movie, std::ostream& out) { PrintTree(movie, 0, out); }
