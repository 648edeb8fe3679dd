/*
 * Answers a one-cell spreadsheet read with JSON, taking the cell from the store or from a built-in
 * tuner record. SheetValues splits the path into id and range, checks the key and then both parts,
 * and wraps the cell text in the reply. The cell is itself JSON, carried as a string, so a client
 * has to parse twice.
 */
#include "devserver/DevSheets.h"

#include "devserver/DevRoutes.h"

#include <nlohmann/json.hpp>

namespace devserver {
namespace {

using nlohmann::json;

// The status appears twice, as the HTTP status and as the code in the body.
DevReply ApiError(int status, const std::string& message, const std::string& reason) {
    json e = {{"error", {{"code", status}, {"message", message}, {"status", reason}}}};
    return DevReply{.status = status, .body = e.dump(2), .contentType = "application/json"};
}

} // namespace

std::string DefaultTunerCell() {
    json db = {{"tunerVersion", "sheet-2"},
               {"tunerName", "Sheet Tuner"},
               {"ABSet",
                {{{"name", "Sheet Easy"},
                  {"difficultyLevel", "easy"},
                  {"description", "from the sheet"},
                  {"GlobalParameters", {{"value1", 11}, {"value2", 12}}},
                  {"StageParameters", {{{"value1", 1}, {"value2", 2}, {"value3", 3}}}}},
                 {{"name", "Sheet Hard"},
                  {"difficultyLevel", "hard"},
                  {"description", "from the sheet"},
                  {"GlobalParameters", {{"value1", 21}, {"value2", 22}}},
                  {"StageParameters", {{{"value1", 4}, {"value2", 5}, {"value3", 6}}}}}}}};
    return db.dump(1);
}

DevReply SheetValues(const DevRequest& req, DevStore& store) {
    // Expects a path that starts with kSheetsPrefix; substr throws on a shorter one.
    std::string rest = req.path.substr(std::string(kSheetsPrefix).size());
    size_t at = rest.find("/values/");
    std::string id = at == std::string::npos ? "" : rest.substr(0, at);
    // 8 is the length of "/values/": "abc/values/A1" gives id "abc" and range "A1".
    std::string range = at == std::string::npos ? "" : rest.substr(at + 8);
    std::string key;
    for (const auto& [k, v] : req.query)
        if (k == "key") key = v;
    // Checked before the path parts, so a request lacking both gets the 403.
    if (key.empty())
        return ApiError(403, "The request is missing a valid API key.", "PERMISSION_DENIED");
    if (id.empty() || range.empty() || range.find('/') != std::string::npos)
        return ApiError(404, "Requested entity was not found.", "NOT_FOUND");
    std::string cell;
    {
        // Held only while the cell is copied; the reply is built without the lock.
        std::lock_guard lock(store.mutex);
        cell = store.sheetCell.empty() ? DefaultTunerCell() : store.sheetCell;
    }
    // Pretty-printed, as the API answers.
    json reply = {{"range", "Sheet1!" + range}, {"majorDimension", "ROWS"}, {"values", {{cell}}}};
    return DevReply{.body = reply.dump(2), .contentType = "application/json"};
}

} // namespace devserver
