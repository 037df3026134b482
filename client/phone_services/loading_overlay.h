#pragma once
// The loading overlay as the language detection uses it: open with a message,
// a loading type and an identifier; remove by that identifier. The page and widget
// manager's loading widget stands behind it.

#include <string>

#include "client/services/loading_type.h"

class LoadingOverlay {
 public:
  virtual ~LoadingOverlay() = default;
  virtual void Add(const std::string& message, LoadingType type, const std::string& identifier) = 0;
  virtual void Remove(const std::string& identifier) = 0;
};
