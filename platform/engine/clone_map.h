#pragma once
// What Instantiate copied: each original object and component of the tree and its copy.
// A copied component's references into its own tree still point at the original; it
// points them at the copies in RemapReferences (references outside the tree stay).

#include <map>

#include "platform/engine/ref.h"

namespace engine {

class CloneMap {
 public:
  void Add(const void* original, void* copy) { copies_[original] = copy; }

  template <class T>
  T* Remap(T* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? original : static_cast<T*>(it->second);
  }
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (T* target = ref.Get()) ref = Remap(target);
  }
  // The copy of `original`, or null when it lies outside the copied tree.
  template <class T>
  T* CopyOf(const T* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::map<const void*, void*> copies_;
};

}  // namespace engine
