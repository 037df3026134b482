#pragma once
// A validation rule of an input field: `isvalidated` answers true when the text
// is NOT acceptable, and `onInvalidText` is the message shown then.

#include <functional>
#include <string>

struct ValidateResponse {
  enum class ValidateType { OnEdit = 0, EndEdit = 1 };

  std::function<bool(const std::string&)> isvalidated;
  std::string onInvalidText;
  ValidateType validateType = ValidateType::OnEdit;
};
