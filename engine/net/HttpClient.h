#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#if !defined(__EMSCRIPTEN__)
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

// Sends GET requests on one worker thread and hands the answers back on the main thread.
// (In the browser, HttpClientFetch.cpp sends them with fetch() instead; the answers come back
// the same way, through pollCompletions().)
//
// Only plain data crosses to the worker (an id, the address, the timeouts); the reference-
// counted request and its target node never leave the main thread, because reference counts
// are not atomic. Completions wait in a queue until the frame loop calls pollCompletions().
//
// Only http and https addresses are fetched, redirects are not followed, and no proxy is taken
// from the environment: the analytics address comes from a deployment file, and nothing in
// that file should be able to make the game read local files or talk through another host.
class HttpClient {
public:
    // The engine's client (owned by the Director), made on first use.
    static HttpClient& get();
    static bool exists();
    // Stops the worker (a transfer in flight is aborted) and drops the requests that have not
    // completed, releasing their targets. Call it while the Director still exists.
    static void destroy();

    // Main thread. Queues the request and returns at once.
    void send(RefPtr<HttpRequest> request);
    // Main thread. Runs the callbacks of the requests that finished; returns how many ran.
    size_t pollCompletions();
    // Requests sent and not yet completed on the main thread.
    size_t pendingCount() const { return inFlight_.size(); }

    // A request to a host that does not answer fails after these, so nothing hangs for long.
    void setTimeouts(long connectMs, long totalMs);
    long connectTimeoutMs() const { return connectMs_; }
    long totalTimeoutMs() const { return totalMs_; }

    // Bodies longer than this are cut (the analytics answers are tiny).
    static constexpr size_t kMaxBody = 1 << 20;

    // Stops the worker; the Director, which owns the client, calls it through destroy().
    ~HttpClient();

private:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

#if !defined(__EMSCRIPTEN__)
    struct Job {
        uint64_t id;
        std::string url;
        long connectMs, totalMs;
    };
    struct Done {
        uint64_t id;
        HttpResponse response;
    };

    void run();
    HttpResponse perform(const Job& job);

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool stopping_ = false;
    // Read by the worker's transfer progress callback, so shutdown need not wait for a timeout.
    std::atomic<bool> abort_{false};
    std::thread worker_;
#endif

    // Main-thread state.
    std::map<uint64_t, RefPtr<HttpRequest>> inFlight_;
    uint64_t nextId_ = 0;
    long connectMs_ = 2000;
    long totalMs_ = 5000;
};

}  // namespace eng
