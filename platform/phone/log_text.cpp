/*
 * Copies at most `longest` bytes, masking control characters; the "..." after a cut comes on top.
 */
#include "platform/phone/log_text.h"

namespace phone {

std::string ForLog(std::string_view text, size_t longest) {
  std::string out;
  for (const char c : text.substr(0, longest)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (text.size() > longest) out += "...";
  return out;
}

}  // namespace phone
