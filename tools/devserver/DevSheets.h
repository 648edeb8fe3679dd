#pragma once
// The spreadsheet web API's one-cell read, as the real API answers it:
// GET /v4/spreadsheets/{id}/values/{range}?key={key} gives
// {"range": "Sheet1!{range}", "majorDimension": "ROWS", "values": [["cell text"]]};
// no key is a 403, an empty id or range a 404, both with the API's error object.
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"

#include <string>

namespace devserver {

struct DevStore;

/// The path every spreadsheet read starts with.
inline constexpr const char* kSheetsPrefix = "/v4/spreadsheets/";

DevReply SheetValues(const DevRequest& req, DevStore& store);
/// The tuning cell served while the store holds none: a whole tuner record of two sets.
std::string DefaultTunerCell();

} // namespace devserver
