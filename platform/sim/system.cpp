/*
 * Turns mangled type names into readable ones for systems and builds groups, which own their
 * children.
 */
#include "platform/sim/system.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace sim {

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : mangled;
  // __cxa_demangle allocates with malloc, so the copy in name comes first; free accepts null.
  std::free(demangled);
  return name;
}

// typeid on a polymorphic object gives the derived class.
std::string SystemBase::Name() const { return DemangledName(typeid(*this).name()); }

SystemGroup::SystemGroup(std::string name, std::vector<std::unique_ptr<SystemBase>> children, bool startEnabled)
    : SystemBase(startEnabled), name_(std::move(name)), children_(std::move(children)) {}

}  // namespace sim
