/*
 * Holds the part of the event hub that does not depend on a signature: the one table shared by all
 * callback types, and its errors. The two Show functions only build an exception, which the caller
 * has to throw, while CheckName and Mismatch throw by themselves.
 */
#include "client/services/vkr_global_event.h"

#include "client/services/text_format.h"

// Built on the first call, so a registration during static initialisation already finds a usable
// table.
VKR_GlobalEventInternal::Table& VKR_GlobalEventInternal::Callbacks() {
  static Table table;
  return table;
}

void VKR_GlobalEventInternal::Reset() { Callbacks().clear(); }

VKR_GlobalEventInternal::UnregisterException VKR_GlobalEventInternal::ShowUnregisterException(std::string_view name) {
  return UnregisterException(FormatText(
      "Attempting to Unregister the event {0} but VKR_GlobalEvent has not registered this event.", {name}));
}

VKR_GlobalEventInternal::SendException VKR_GlobalEventInternal::ShowSendException(std::string_view name) {
  return SendException(
      FormatText("Attempting to Send the event {0} but VKR_GlobalEvent has not registered this event.", {name}));
}

void VKR_GlobalEventInternal::CheckName(std::string_view name) {
  if (name.empty()) throw ArgumentNullException("name");
}

void VKR_GlobalEventInternal::Mismatch(std::string_view name, const ListBase& list, const std::type_info& used) {
  throw TypeMismatchException("Event '" + std::string(name) + "' is bound to listeners of type " + list.Type().name() +
                              " and cannot be used with " + used.name());
}
