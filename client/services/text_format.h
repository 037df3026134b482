#pragma once
// Fills "{0}", "{1}"... placeholders of a message with texts, as the client's log lines
// and labels are written ("destination {0} | previousPage: {1}").

#include <initializer_list>
#include <string>
#include <string_view>

inline std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const size_t close = format.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (format[k] < '0' || format[k] > '9') digits = false;
          else index = index * 10 + static_cast<size_t>(format[k] - '0');
        }
        if (digits && index < args.size()) {
          out += *(args.begin() + index);
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

// A whole amount with its thousands separated by commas ("1,234,567", "-1,000"); 0 gives
// an empty text, as a money label writes nothing for an empty pool.
inline std::string FormatGroupedAmount(long long amount) {
  if (amount == 0) return {};
  const bool negative = amount < 0;
  unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
  std::string digits;
  for (int n = 0; rest > 0; ++n, rest /= 10) {
    if (n > 0 && n % 3 == 0) digits += ',';
    digits += static_cast<char>('0' + rest % 10);
  }
  if (negative) digits += '-';
  return {digits.rbegin(), digits.rend()};
}
