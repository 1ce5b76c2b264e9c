/*
 * Fetches addresses with libcurl on a worker thread and returns the answers to the main thread
 * through two queues. send keeps the request in inFlight_ under a new id and queues a plain job;
 * run performs it and queues the response; pollCompletions matches the id to its request and
 * completes it. mutex_ guards both queues and the stop flag, while inFlight_ is touched by the
 * main thread alone.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Director.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {
std::once_flag g_curlInit;       // libcurl wants its global set-up exactly once per process

struct Transfer {
    std::string body;
    const std::atomic<bool>* stopping;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The inner min keeps the unsigned subtraction from wrapping. With 1048570 bytes held and 100
    // arriving, 6 are stored.
    size_t room = HttpClient::kMaxBody - std::min(t->body.size(), HttpClient::kMaxBody);
    t->body.append(data, std::min(n, room));
    // Reports the full size even when bytes were cut, because libcurl treats a smaller count as a
    // write error and fails the transfer.
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->stopping->load() ? 1 : 0;  // non-zero aborts the transfer
}
}  // namespace

// The client belongs to the Director, like every other engine service; these forward to it.
HttpClient& HttpClient::get() {
    Director& d = Director::get();
    if (!d.http_) d.http_.reset(new HttpClient());
    return *d.http_;
}

bool HttpClient::exists() { return Director::exists() && Director::get().http_ != nullptr; }

void HttpClient::destroy() {
    if (Director::exists()) Director::get().http_.reset();
}

HttpClient::HttpClient() {
    std::call_once(g_curlInit, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log::error("http: libcurl failed to initialise");
    });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (!inFlight_.empty())
        log::debug("http: " + std::to_string(inFlight_.size()) + " request(s) dropped at shutdown");
    inFlight_.clear();
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    // libcurl reads a timeout of 0 as "use the default", which for the whole transfer means no
    // limit, so values below 1 become 1 ms.
    connectMs_ = connectMs > 0 ? connectMs : 1;
    totalMs_ = totalMs > 0 ? totalMs : 1;
}

void HttpClient::send(RefPtr<HttpRequest> request) {
    if (!request) {
        log::warn("http: send without a request ignored");
        return;
    }
    uint64_t id = ++nextId_;
    inFlight_[id] = request;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({id, request->getUrl(), connectMs_, totalMs_});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake_.notify_one();
}

size_t HttpClient::pollCompletions() {
    std::deque<Done> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole queue lets callbacks run without the lock; one that calls send would
        // otherwise deadlock on mutex_.
        ready.swap(done_);
    }
    size_t ran = 0;
    for (Done& d : ready) {
        auto it = inFlight_.find(d.id);
        if (it == inFlight_.end()) continue;
        RefPtr<HttpRequest> request = it->second;
        inFlight_.erase(it);
        request->complete(*this, d.response);
        ++ran;
    }
    return ran;
}

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response = perform(job);
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        done_.push_back({job.id, std::move(response)});
    }
}

HttpResponse HttpClient::perform(const Job& job) {
    HttpResponse out;
    if (job.url.empty()) {
        out.errorBuffer = "no address";
        return out;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.errorBuffer = "libcurl could not make a handle";
        return out;
    }
    std::vector<char> error(CURL_ERROR_SIZE, '\0');
    Transfer transfer{{}, &abort_};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its timeouts, which is not sound in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalMs);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default, and without them abort_ would never be looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        // Success means that the exchange completed: a 404 answer also arrives here, with its
        // status in responseCode.
        out.succeeded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.responseCode);
        out.data = std::move(transfer.body);
    } else {
        out.errorBuffer = error[0] ? std::string(error.data()) : std::string(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
    return out;
}

}  // namespace eng
