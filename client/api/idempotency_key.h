#pragma once

#include <string>

// A key that names one user action to the server, so that a repeat of the same
// action is recognised: 32 bytes from a cryptographic source, in Base64 (44 characters).
std::string NewIdempotencyKey();
