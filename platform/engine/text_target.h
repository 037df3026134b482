#pragma once
// Anything that shows a line of text (labels, input fields). Services write through this
// so they do not depend on how the UI toolkit renders text.

#include <string>
#include <string_view>

namespace engine {

class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual void SetText(std::string_view text) = 0;
  virtual const std::string& GetText() const = 0;
};

}  // namespace engine
