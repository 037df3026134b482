/*
 * Reads a single field from an answer without filling a record.
 */
#include "client/api/api_records.h"

std::string Lumora_Data::Parse(const JSONNode& json, const std::string& objectName, int index) {
  return json["data"][index][objectName].Value();
}
