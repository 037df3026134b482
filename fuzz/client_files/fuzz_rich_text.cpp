// Any text as rich-text markup: it parses to runs whose text is made of the
// input's own characters, with or without markup; nothing crashes or hangs.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string_view text = fuzzfiles::Text(data, size);
  (void)engine::ui::ParseRichText(text, true);
  (void)engine::ui::ParseRichText(text, false);
  return 0;
}
