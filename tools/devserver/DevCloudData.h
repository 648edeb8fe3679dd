#pragma once
// The SDK server's cloud data, as the real service answers it: values under
// the keys sent, at most 1,000,000 UTF-16 units a value and 100 entries or
// keys a request; a key it does not hold is a 404 "Data could not be found.".
#include "devserver/DevReply.h"
#include "devserver/DevRequest.h"

namespace devserver {

struct DevStore;

DevReply CloudPutOne(const DevRequest& req, DevStore& store);
DevReply CloudGetOne(const DevRequest& req, DevStore& store);
DevReply CloudPutMany(const DevRequest& req, DevStore& store);
DevReply CloudGetMany(const DevRequest& req, DevStore& store);

} // namespace devserver
