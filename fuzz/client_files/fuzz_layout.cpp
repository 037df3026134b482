// Any text as a screen layout: it builds a tree of objects, or is refused with an
// error and builds nothing; nothing crashes, throws or hangs.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  static engine::FakeLoop loop;
  const auto layout = engine::ui::Json::parse(fuzzfiles::Text(data, size), nullptr, false);
  if (layout.is_discarded()) return 0;
  if (engine::GameObject* root = engine::ui::BuildLayout(layout, nullptr, loop.runtime, "fuzz")) {
    loop.Frame();
    loop.runtime.DestroyImmediate(root);
  }
  return 0;
}
