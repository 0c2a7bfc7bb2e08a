/*
 * Carries one GET through libcurl on an easy handle that lives only for the call. HttpGet readies
 * the library, sets the options, and lets Collect append the arriving pieces to the reply's body
 * through a Sink on HttpGet's own stack. The reply starts as HTTP_REQUEST_FAILED, so only the
 * other outcomes are set by hand.
 */
#include "http_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace net {
namespace {

struct Sink {
  std::string* body;
  std::size_t limit;
};

// Returns the full size even when it keeps less, because libcurl ends the transfer on a smaller
// count. With a limit of 4096 and 4000 bytes held, a piece of 1000 adds 96.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t bytes = size * count;
  const std::size_t room = sink->limit - std::min(sink->limit, sink->body->size());
  sink->body->append(data, std::min(bytes, room));
  return bytes;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// Sets libcurl up once per process; a failure is kept and not tried again.
bool GlobalInit() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

}  // namespace

HttpReply HttpGet(const std::string& url, const HttpLimits& limits) {
  HttpReply reply;
  std::unique_ptr<CURL, EasyDeleter> easy(GlobalInit() ? curl_easy_init() : nullptr);
  if (!easy) {
    reply.result = HTTP_NO_CLIENT;
    return reply;
  }
  Sink sink{&reply.body, limits.maxBodyBytes};
  CURL* e = easy.get();
  const bool set = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_TIMEOUT, limits.totalSeconds) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect) == CURLE_OK &&
                   curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
  if (!set) {
    reply.result = HTTP_NO_CLIENT;
    return reply;
  }
  // A transfer can break after part of the body came; that part is dropped.
  if (curl_easy_perform(e) != CURLE_OK) {
    reply.body.clear();
    return reply;
  }
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &reply.status);
  reply.result = HTTP_DONE;
  return reply;
}

}  // namespace net
