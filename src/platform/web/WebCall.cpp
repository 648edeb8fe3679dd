/*
 * Maps a method to its HTTP verb, for use in log lines.
 */
#include "platform/web/WebCall.h"

namespace eng {

const char* WebMethodName(WebMethod m) { return m == WebMethod::Post ? "POST" : "GET"; }

} // namespace eng
