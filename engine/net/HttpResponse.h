#pragma once
#include <string>

namespace eng {

// What came back for one request. `succeeded` is false when no HTTP answer arrived at all
// (refused, unreachable, timed out, bad address); any status code counts as an answer.
struct HttpResponse {
    bool succeeded = false;
    long responseCode = 0;
    std::string errorBuffer;
    std::string data;
};

}  // namespace eng
