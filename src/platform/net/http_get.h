// One plain HTTP GET: the system's proxy settings, no cache, no redirects,
// http and https only, and time-outs that bound how long the caller waits.
#pragma once

#include <cstddef>
#include <string>

namespace net {

constexpr int HTTP_DONE = 0;             // a reply came; see status
constexpr int HTTP_NO_CLIENT = -1;       // the client could not be set up
constexpr int HTTP_REQUEST_FAILED = -2;  // no connection, a time-out, a broken reply

struct HttpLimits {
  long connectSeconds = 3;
  long totalSeconds = 5;
  // Bytes past this are read and dropped.
  std::size_t maxBodyBytes = 4096;
};

struct HttpReply {
  int result = HTTP_REQUEST_FAILED;
  long status = 0;  // the HTTP status code
  std::string body;
};

HttpReply HttpGet(const std::string& url, const HttpLimits& limits = {});

}  // namespace net
