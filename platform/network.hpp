#pragma once
// HTTP GET over libcurl's multi interface, polled in the network phase of every frame. Every request
// that started ends in exactly one completion, run on the frame thread: an answer, or a network error
// (no connection, time-out, an answer above the size cap). The URL's path is sent byte for byte as
// given: no escaping, no dot-segment or slash normalisation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "platform/types.hpp"

namespace pf::network {

struct Response {
  bool isError = false;  // no answer: connection refused, time-out, too large, download not written
  std::string response;  // the answer's body (requests); empty for downloads
  long status = 0;       // HTTP status, 0 without an answer
  std::string url;
  std::string path;       // downloads: the full path of the file written
  std::string errorText;  // why, when isError
};
using Completion = std::function<void(const Response&)>;

struct Limits {
  double connectTimeoutMs = 10000;
  double totalTimeoutMs = 30000;
  size_t maxBytes = 4u << 20;  // larger answers are an error
};
// For the current runtime; applies to requests started afterwards.
void setLimits(const Limits& limits);
Limits limits();

// An http or https address with a host, holding no space or control byte.
bool isWebUrl(const std::string& url);

// Starts a GET. False (and no completion ever) when the URL does not parse or its scheme is not
// http or https. Any HTTP status is an answer: the body goes to the completion with isError false.
bool request(const std::string& url, Completion done);
// The same under an owner: its completion waits while the owner is paused and never runs once the
// owner (or one above it) is cancelled or purged.
bool request(Owner owner, const std::string& url, Completion done);

// Starts a GET whose answer is written into the file `name` of the base folder (the temporary folder
// by default), first under a temporary name, renamed over `name` once complete. A status outside
// 200-299 is an error and leaves any older file in place. False as for request(), and also when
// `name` is no legal file name of the folder.
bool download(const std::string& url, const std::string& name, Completion done,
              files::Base base = files::Base::Temporary);
bool download(Owner owner, const std::string& url, const std::string& name, Completion done,
              files::Base base = files::Base::Temporary);

// Requests started and not yet completed.
int pending();

// Test hooks. Every URL requested or downloaded in this runtime, in order.
const std::vector<std::string>& requestLog();
// A scripted answer for a URL: when the interceptor gives one, no connection is made and the
// completion runs in the network phase after `afterFrames` frames (at least 1). Downloads write the
// answer's text into their file as a real download would.
struct Scripted {
  bool isError = false;
  std::string response;
  long status = 200;
  int afterFrames = 1;
};
using Interceptor = std::function<std::optional<Scripted>(const std::string& url)>;
void setInterceptor(Interceptor fn);

}  // namespace pf::network
