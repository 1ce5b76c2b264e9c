// The HTTP client in the browser: each request goes out through fetch() and its answer waits
// in the page until the frame loop's pollCompletions() collects it, so callbacks still run on
// the main loop, between frames, as they do with the worker thread.
#include "engine/net/HttpClient.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

// The page keeps the answers by request id until they are taken. Redirects are not followed
// (as the desktop client does not follow them) and the total timeout aborts the request.
EM_JS(void, pw_fetch_start, (double id, const char* url, double totalMs), {
    const answers = (Module.pwFetchAnswers = Module.pwFetchAnswers || new Map());
    const key = id;
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), totalMs);
    fetch(UTF8ToString(url), {redirect: "manual", cache: "no-store", signal: controller.signal})
        // A redirect is an answer, as on the desktop, but the browser does not show its code.
        .then((response) => response.text().then((body) => {
            answers.set(key, {ok: true, status: response.status, body: body, error: ""});
        }))
        .catch((e) => { answers.set(key, {ok: false, status: 0, body: "", error: String(e && e.message || e)}); })
        .finally(() => clearTimeout(timer));
});

// The id of an answer that has arrived (0 when none has) and its parts; pw_fetch_text hands
// over a copy made with malloc.
EM_JS(double, pw_fetch_ready, (), {
    const answers = Module.pwFetchAnswers;
    if (!answers) return 0;
    for (const key of answers.keys()) return key;
    return 0;
});
EM_JS(int, pw_fetch_ok, (double id), { return Module.pwFetchAnswers.get(id).ok ? 1 : 0; });
EM_JS(int, pw_fetch_status, (double id), { return Module.pwFetchAnswers.get(id).status; });
EM_JS(char*, pw_fetch_text, (double id, int error), {
    const a = Module.pwFetchAnswers.get(id);
    return allocateUTF8(error ? a.error : a.body);
});
EM_JS(void, pw_fetch_forget, (double id), { Module.pwFetchAnswers.delete(id); });

namespace eng {

namespace {

std::string takeText(double id, bool error) {
    char* text = pw_fetch_text(id, error ? 1 : 0);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

bool fetchable(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

HttpClient& HttpClient::get() {
    Director& d = Director::get();
    if (!d.http_) d.http_.reset(new HttpClient());
    return *d.http_;
}

bool HttpClient::exists() { return Director::exists() && Director::get().http_ != nullptr; }

void HttpClient::destroy() {
    if (Director::exists()) Director::get().http_.reset();
}

// Each client keeps its answers in a map of its own: an answer to an earlier client (before a
// restart) lands in that one's map, never under a new client's id.
HttpClient::HttpClient() { EM_ASM({ Module.pwFetchAnswers = new Map(); }); }

HttpClient::~HttpClient() {
    EM_ASM({ Module.pwFetchAnswers = new Map(); });
    if (!inFlight_.empty())
        log::debug("http: " + std::to_string(inFlight_.size()) + " request(s) dropped at shutdown");
    inFlight_.clear();
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    connectMs_ = connectMs > 0 ? connectMs : 1;
    totalMs_ = totalMs > 0 ? totalMs : 1;
}

void HttpClient::send(RefPtr<HttpRequest> request) {
    if (!request) {
        log::warn("http: send without a request ignored");
        return;
    }
    const uint64_t id = ++nextId_;
    inFlight_[id] = request;
    const std::string& url = request->getUrl();
    if (!fetchable(url)) {
        // Answered at the next poll, as a refused address is on the desktop.
        EM_ASM({
            (Module.pwFetchAnswers = Module.pwFetchAnswers || new Map())
                .set($0, {ok: false, status: 0, body: "", error: UTF8ToString($1)});
        }, static_cast<double>(id), url.empty() ? "no address" : "only http and https addresses are fetched");
        return;
    }
    pw_fetch_start(static_cast<double>(id), url.c_str(), static_cast<double>(totalMs_));
}

size_t HttpClient::pollCompletions() {
    size_t ran = 0;
    while (const double ready = pw_fetch_ready()) {
        HttpResponse response;
        response.succeeded = pw_fetch_ok(ready) != 0;
        if (response.succeeded) {
            response.responseCode = pw_fetch_status(ready);
            response.data = takeText(ready, false);
            if (response.data.size() > kMaxBody) response.data.resize(kMaxBody);
        } else {
            response.errorBuffer = takeText(ready, true);
        }
        pw_fetch_forget(ready);
        auto it = inFlight_.find(static_cast<uint64_t>(ready));
        if (it == inFlight_.end()) continue;
        RefPtr<HttpRequest> request = it->second;
        inFlight_.erase(it);
        request->complete(*this, response);
        ++ran;
    }
    return ran;
}

}  // namespace eng
