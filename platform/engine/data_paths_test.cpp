/*
 * Checks which outside names resolve to a path within a folder, using a real directory tree with
 * links that lead out of it and one that does not. Each case states whether the name is accepted,
 * and accepted ones must also come back as the expected path.
 */
#include "platform/engine/data_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(PathInside, ANameStaysInsideItsFolderEvenThroughLinks) {
  TempFolder root{"path_inside"};
  const fs::path folder = root.path / "templates", outside = root.path / "elsewhere";
  fs::create_directories(folder / "sub");
  fs::create_directories(outside);
  std::ofstream(folder / "a.json") << "{}";
  std::ofstream(folder / "sub" / "b.json") << "{}";
  std::ofstream(outside / "secret.json") << "{}";
  fs::create_symlink(outside, folder / "out");                   // a folder link leading out
  fs::create_symlink(outside / "secret.json", folder / "s.json");  // a file link leading out
  fs::create_symlink(folder / "sub", folder / "alias");          // a link that stays inside
  // Files need not exist to be accepted, as "missing.json" shows. "out/none.json" is refused
  // because its link resolves to the other folder, and "sub/../a.json" because of its parent step,
  // though it would end inside.
  struct Case {
    const char* name;
    bool inside;
  } cases[] = {
      {"a.json", true},         {"sub/b.json", true},    {"missing.json", true},  {"sub/missing/c.json", true},
      {"a.json/x", true},       {"/a.json", true},       {"alias/b.json", true},  {"out/secret.json", false},
      {"s.json", false},        {"out/none.json", false}, {"../elsewhere/secret.json", false},
      {"sub/../a.json", false}, {"", false},             {".", false},            {"sub/", false},
  };
  for (const Case& c : cases) {
    const auto found = PathInside(folder, c.name);
    EXPECT_EQ(found.has_value(), c.inside) << c.name;
    if (found) {
      // relative_path drops the leading slash: "/a.json" is expected at a.json within the folder,
      // whereas joining the absolute name would discard the folder.
      EXPECT_EQ(found->lexically_normal(), (folder / fs::path(c.name).relative_path()).lexically_normal()) << c.name;
    }
  }
}

}  // namespace
}  // namespace engine
