#pragma once
// A loaded scene: a name, a build index and its root objects in order.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  std::vector<GameObject*> RootObjects() const;
  size_t RootCount() const { return roots_.size(); }

 private:
  friend class Runtime;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single = 0, Additive = 1 };

}  // namespace engine
