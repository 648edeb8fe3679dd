#pragma once
// What the dev server received, as the JSON list "GET /dev/received" answers:
// one object per request, oldest first, with method, path, query, headers
// and body. Header and form values that carry a key or a credential are
// masked, so the list can be shown to a person or kept in a test log.
#include "devserver/DevRequest.h"

#include <string>
#include <string_view>
#include <vector>

namespace devserver {

/// True for a header or form field whose value is a secret (api keys,
/// authorisation, passwords, tokens).
bool IsSecretName(std::string_view name);
/// The JSON text of the list.
std::string ReceivedJson(const std::vector<DevRequest>& requests);

} // namespace devserver
