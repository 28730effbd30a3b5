#include "platform/network.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/crypto.hpp"
#include "platform/detail/state.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"

namespace pf::network {
namespace {

// Kept behind a unique_ptr because curl holds its raw address as write data; the address must not
// change while the transfer runs.
struct Job {
  CURL* easy = nullptr;
  std::string url;
  Owner owner;
  Completion done;
  // Copied from the limits at the start, so a later setLimits() leaves a running transfer alone.
  size_t cap = 0;
  size_t received = 0;
  bool tooLarge = false;
  std::string body;
  // Downloads.
  bool isDownload = false;
  std::string finalPath, partPath;
  FILE* file = nullptr;
  bool writeFailed = false;
};

struct ScriptedJob {
  int64_t dueFrame = 0;
  Owner owner;
  Completion done;
  Response r;
  std::string finalPath;  // downloads
};

struct NetState {
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Job>> jobs;
  std::vector<ScriptedJob> scripted;
  // Answers whose owner was paused when they came: run once it resumes.
  std::vector<std::tuple<Owner, Completion, Response>> held;
  Limits limits;
  bool hooked = false;
  uint64_t nextPart = 1;
  std::vector<std::string> log;
  Interceptor interceptor;

  NetState() = default;
  NetState(const NetState&) = delete;
  NetState& operator=(const NetState&) = delete;
  // A runtime going away drops its requests without running their completions.
  ~NetState() {
    // libcurl wants an easy handle taken out of the multi handle before it is cleaned up, and the
    // multi handle closed last. A file still open here belongs to an unfinished download, so its
    // part file goes too.
    for (auto& [easy, job] : jobs) {
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      if (job->file) {
        std::fclose(job->file);
        ::unlink(job->partPath.c_str());
      }
    }
    jobs.clear();
    if (multi) curl_multi_cleanup(multi);
  }
};

void poll();

NetState& state() {
  auto& rt = Runtime::current();
  auto& s = rt.service<NetState>();
  // The flag keeps the frame hook and the owner hooks from being registered again on later calls.
  if (!s.hooked) {
    s.hooked = true;
    rt.addHook(Hook::Network, [] { poll(); });
    // A cancelled owner's requests end without their completions; count() sees the pending ones.
    OwnerHooks hooks;
    hooks.cancel = [](Owner o) {
      auto& st = Runtime::current().service<NetState>();
      auto& rst = rs();
      // Jobs and scripted answers stay in place with an empty completion, which poll() skips; a
      // cancelled download may therefore still write its file. Held answers have no work left but
      // the completion, so they are erased.
      for (auto& [easy, job] : st.jobs)
        if (ownerUnder(rst, job->owner, o)) job->done = nullptr;
      for (auto& j : st.scripted)
        if (ownerUnder(rst, j.owner, o)) j.done = nullptr;
      std::erase_if(st.held, [&](const auto& h) { return ownerUnder(rst, std::get<0>(h), o); });
    };
    hooks.count = [](Owner o) {
      auto& st = Runtime::current().service<NetState>();
      auto& rst = rs();
      int n = 0;
      // A cancelled job is left out here, while pending() still counts it until its transfer ends.
      for (auto& [easy, job] : st.jobs) n += job->done && ownerUnder(rst, job->owner, o);
      for (auto& j : st.scripted) n += j.done && ownerUnder(rst, j.owner, o);
      for (auto& h : st.held) n += ownerUnder(rst, std::get<0>(h), o);
      return n;
    };
    rs().ownerHooks.push_back(std::move(hooks));
  }
  return s;
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    crypto::startLibrary();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

}  // namespace

bool isWebUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string sc = scheme;
      ok = (sc == "http" || sc == "https") && host[0] != '\0';
    }
    // curl_free() accepts null, so a part that could not be read needs no branch of its own.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return ok;
}

namespace {

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  size_t n = size * count;
  // Covers answers whose length was not announced. The cap itself is allowed: with a cap of 10 and
  // 8 bytes received, 2 more pass and 3 abort.
  if (job->received + n > job->cap) {
    job->tooLarge = true;
    return 0;  // aborts the transfer with a write error
  }
  job->received += n;
  if (job->isDownload) {
    if (std::fwrite(data, 1, n, job->file) != n) {
      job->writeFailed = true;
      return 0;
    }
  } else {
    job->body.append(data, n);
  }
  return n;
}

bool startScripted(NetState& s, Owner owner, const std::string& url, Completion done, const Scripted& a,
                   const std::string& finalPath) {
  ScriptedJob j;
  j.owner = owner;
  // At least one frame ahead, so the completion cannot run inside the call that asked for it: at
  // frame 20, an afterFrames of 0 or 1 both give frame 21.
  j.dueFrame = Runtime::current().frameIndex() + (a.afterFrames < 1 ? 1 : a.afterFrames);
  j.done = std::move(done);
  j.r.isError = a.isError;
  j.r.status = a.isError ? 0 : a.status;
  j.r.url = url;
  j.r.errorText = a.isError ? "scripted network error" : "";
  if (finalPath.empty()) {
    if (!a.isError) j.r.response = a.response;
  } else {
    j.finalPath = finalPath;
    j.r.response = a.response;  // written at completion time
  }
  s.scripted.push_back(std::move(j));
  return true;
}

bool start(Owner owner, const std::string& url, Completion done, const std::string& finalPath) {
  auto& s = state();
  if (!isWebUrl(url)) {
    log("network: refused a URL that is not http or https");
    return false;
  }
  if (Runtime::current().options().keepTestLogs) s.log.push_back(url);
  if (s.interceptor) {
    if (auto a = s.interceptor(url)) return startScripted(s, owner, url, std::move(done), *a, finalPath);
  }
  globalInit();
  if (!s.multi) s.multi = curl_multi_init();
  if (!s.multi) return false;

  auto job = std::make_unique<Job>();
  job->url = url;
  job->owner = owner;
  job->done = std::move(done);
  job->cap = s.limits.maxBytes;
  if (!finalPath.empty()) {
    job->isDownload = true;
    job->finalPath = finalPath;
    job->partPath = finalPath + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(s.nextPart++);
    job->file = std::fopen(job->partPath.c_str(), "wb");
    if (!job->file) {
      log("network: cannot write a download into its folder");
      return false;
    }
  }
  CURL* e = curl_easy_init();
  if (!e) {
    if (job->file) {
      std::fclose(job->file);
      ::unlink(job->partPath.c_str());
    }
    return false;
  }
  job->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.limits.connectTimeoutMs));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.limits.totalTimeoutMs));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
    curl_easy_cleanup(e);
    if (job->file) {
      std::fclose(job->file);
      ::unlink(job->partPath.c_str());
    }
    return false;
  }
  s.jobs.emplace(e, std::move(job));
  return true;
}

// Builds the answer and, for a download, settles its file. The later checks are skipped once an
// error is set, so the first cause found keeps its text, and the rename happens after the other
// checks have passed.
Response finish(Job& job, CURLcode rc) {
  Response r;
  r.url = job.url;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  // Tested before the general case because an abort from onData() reaches us as a mere write
  // error, which would hide the real reason.
  if (job.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    r.isError = true;
    r.errorText = "answer larger than " + std::to_string(job.cap) + " bytes";
  } else if (rc != CURLE_OK) {
    r.isError = true;
    r.errorText = curl_easy_strerror(rc);
  }
  if (!job.isDownload) {
    if (!r.isError) r.response = std::move(job.body);
    return r;
  }
  // The bytes are pushed to disk before the rename, so the final name does not appear ahead of its
  // contents.
  bool closed = std::fflush(job.file) == 0 && ::fsync(::fileno(job.file)) == 0;
  // fclose() stands on the left so that it runs even when the flush failed.
  closed = std::fclose(job.file) == 0 && closed;
  job.file = nullptr;
  if (!r.isError && (job.writeFailed || !closed)) {
    r.isError = true;
    r.errorText = "download not written";
  }
  // A 404 page, for instance, is thrown away with the part file, and an older file under the final
  // name stays as it was.
  if (!r.isError && (status < 200 || status > 299)) {
    r.isError = true;
    r.errorText = "download answered with status " + std::to_string(status);
  }
  if (!r.isError && std::rename(job.partPath.c_str(), job.finalPath.c_str()) != 0) {
    r.isError = true;
    r.errorText = "download not written";
  }
  if (r.isError) ::unlink(job.partPath.c_str());
  else r.path = job.finalPath;
  return r;
}

void poll() {
  auto& s = Runtime::current().service<NetState>();
  std::vector<std::tuple<Owner, Completion, Response>> done;
  if (!s.held.empty()) {
    auto& rst = rs();
    for (auto it = s.held.begin(); it != s.held.end();) {
      // Collected first, so answers that have waited run before those arriving in this frame.
      if (!ownerHeld(rst, std::get<0>(*it))) {
        done.push_back(std::move(*it));
        it = s.held.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (s.multi && !s.jobs.empty()) {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out because the message is no longer valid after
      // curl_multi_remove_handle().
      CURL* e = m->easy_handle;
      CURLcode rc = m->data.result;
      auto it = s.jobs.find(e);
      if (it == s.jobs.end()) continue;
      std::unique_ptr<Job> job = std::move(it->second);
      s.jobs.erase(it);
      curl_multi_remove_handle(s.multi, e);
      // Must come before the clean-up, since finish() still reads the status from the easy handle.
      Response r = finish(*job, rc);
      curl_easy_cleanup(e);
      done.emplace_back(job->owner, std::move(job->done), std::move(r));
    }
  }
  if (!s.scripted.empty()) {
    int64_t frame = Runtime::current().frameIndex();
    std::vector<ScriptedJob> due;
    for (auto it = s.scripted.begin(); it != s.scripted.end();) {
      if (it->dueFrame <= frame) {
        due.push_back(std::move(*it));
        it = s.scripted.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& j : due) {
      if (!j.finalPath.empty()) {
        // The scripted text is the file's content here, so it is moved out; a download reports an
        // empty response.
        std::string bytes = std::move(j.r.response);
        j.r.response.clear();
        if (!j.r.isError && (j.r.status < 200 || j.r.status > 299)) {
          j.r.isError = true;
          j.r.errorText = "download answered with status " + std::to_string(j.r.status);
        }
        if (!j.r.isError && !files::writeFileAtomic(j.finalPath, bytes)) {
          j.r.isError = true;
          j.r.errorText = "download not written";
        }
        if (!j.r.isError) j.r.path = j.finalPath;
      }
      done.emplace_back(j.owner, std::move(j.done), std::move(j.r));
    }
  }
  auto& rst = rs();
  for (auto& [owner, fn, r] : done) {
    // Empty after a cancel, or when the caller passed no completion.
    if (!fn) continue;
    // Asked again for held answers too, as a completion earlier in this loop may have paused the
    // owner.
    if (owner && ownerHeld(rst, owner)) {
      s.held.emplace_back(owner, std::move(fn), std::move(r));
      continue;
    }
    fn(r);
  }
}

}  // namespace

void setLimits(const Limits& l) { state().limits = l; }
Limits limits() { return state().limits; }

bool request(const std::string& url, Completion done) { return start({}, url, std::move(done), ""); }
bool request(Owner owner, const std::string& url, Completion done) {
  return start(owner, url, std::move(done), "");
}

bool download(const std::string& url, const std::string& name, Completion done, files::Base base) {
  return download(Owner{}, url, name, std::move(done), base);
}
bool download(Owner owner, const std::string& url, const std::string& name, Completion done, files::Base base) {
  auto path = files::pathFor(base, name);
  if (!path || name.empty()) return false;
  // The non-empty path is what makes start() treat this as a download.
  return start(owner, url, std::move(done), *path);
}

int pending() {
  auto& s = state();
  return static_cast<int>(s.jobs.size() + s.scripted.size() + s.held.size());
}

const std::vector<std::string>& requestLog() { return state().log; }
void setInterceptor(Interceptor fn) { state().interceptor = std::move(fn); }

}  // namespace pf::network
