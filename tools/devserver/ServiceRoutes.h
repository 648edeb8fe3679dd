#pragma once
// The analytics server's upload and the geo-IP service's country query, as
// the real services answer them: the upload only with the right key header
// and a whole form whose jsonData is a JSON object; the country only with
// the right basic authorisation.
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"

#include <string>
#include <string_view>

namespace devserver {

struct DevStore;

/// POST "/v2/api/buffer/put" and "/1/api/buffer/put": "success" or an error text.
DevReply TelemetryUpload(const DevRequest& req, DevStore& store);
/// GET "/geoip/v2.1/country/me": the country document, or a JSON error with a code.
DevReply CountryOfCaller(const DevRequest& req, DevStore& store);

/// Standard Base64 read back; false on a character outside the alphabet or bad padding.
bool DecodeBase64(std::string_view text, std::string& out);

} // namespace devserver
