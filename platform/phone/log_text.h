#pragma once
// Outside text (links, topics, notification texts) written into a log line: control
// characters become '?' so the text cannot start a forged line, and it is cut short.

#include <string>
#include <string_view>

namespace phone {

std::string ForLog(std::string_view text, size_t longest = 200);

}  // namespace phone
