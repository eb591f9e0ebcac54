#include "settings/text.h"

namespace vistrel {

std::string GetListField(std::string& list, const std::string& delim, int16_t n) {
  if (delim.empty()) return {};
  if (list.compare(0, delim.size(), delim) != 0) list.insert(0, delim);
  if (list.size() < delim.size() || list.compare(list.size() - delim.size(), delim.size(), delim) != 0)
    list += delim;
  if (n < 1) return {};

  // Walk to the n-th delimiter; the field is what follows it up to the next.
  std::size_t start = 0;
  for (int i = 1; i <= n; ++i) {
    std::size_t pos = list.find(delim, start);
    if (pos == std::string::npos) return {};  // past the last field
    start = pos + delim.size();
  }
  std::size_t end = list.find(delim, start);
  if (end == std::string::npos) return {};  // after the last delimiter
  return list.substr(start, end - start);
}

bool TextToBool(const std::string& text) {
  std::string lower = text;
  // Only ASCII letters matter: both words are plain ASCII.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "true" || lower == "verdadeiro";
}

std::string SavedBoolText(const std::string& systemTrue, const std::string& systemFalse,
                          bool value) {
  // Both words or neither, so one file never mixes two languages.
  if (TextToBool(systemTrue) && !TextToBool(systemFalse)) return value ? systemTrue : systemFalse;
  return value ? "True" : "False";
}

std::string WithBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace vistrel
