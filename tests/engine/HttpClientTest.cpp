#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/Loopback.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// A loopback server for the client's tests.
class LoopServer {
public:
    LoopServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no", "text/plain");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            held_.set_value();
            release_.wait();
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopServer() {
        releaseHeld();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::shared_future<void> held() const { return heldFuture_; }
    void releaseHeld() {
        std::call_once(released_, [this] { releasePromise_.set_value(); });
    }

private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::promise<void> held_;
    std::shared_future<void> heldFuture_ = held_.get_future().share();
    std::promise<void> releasePromise_;
    std::shared_future<void> release_ = releasePromise_.get_future().share();
    std::once_flag released_;
};

using loopback::closedPort;

struct Outcome {
    bool ran = false;
    std::thread::id thread;
    HttpResponse response;
    std::string tag;
};

RefPtr<HttpRequest> requestTo(const std::string& url, Node* target, Outcome& out) {
    auto r = HttpRequest::create();
    r->setUrl(url);
    r->setTag("probe");
    r->setResponseCallback(target, [&out](HttpClient&, HttpRequest& req, const HttpResponse& resp) {
        out.ran = true;
        out.thread = std::this_thread::get_id();
        out.response = resp;
        out.tag = req.getTag();
    });
    return r;
}

// Polls until the callback ran, a bounded number of times; the worker hands the answer over.
bool pollUntil(const Outcome& out) {
    for (int i = 0; i < 5000000 && !out.ran; ++i) {
        HttpClient::get().pollCompletions();
        std::this_thread::yield();
    }
    return out.ran;
}

struct HttpClientTest : ::testing::Test {
    void SetUp() override { HttpClient::destroy(); }
    void TearDown() override { HttpClient::destroy(); }
};

}  // namespace

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadThroughPolling) {
    LoopServer server;
    struct Case {
        std::string path;
        long code;
        std::string body;
    } cases[] = {{"/ok", 200, "hello"}, {"/missing", 404, "no"}};
    for (const Case& c : cases) {
        Outcome out;
        RefPtr<Node> target = Node::create();
        HttpClient::get().send(requestTo(server.url(c.path), target.get(), out).get());
        EXPECT_EQ(HttpClient::get().pendingCount(), 1u);
        ASSERT_TRUE(pollUntil(out)) << c.path;
        EXPECT_EQ(out.thread, std::this_thread::get_id());
        EXPECT_TRUE(out.response.succeeded);
        EXPECT_EQ(out.response.responseCode, c.code);
        EXPECT_EQ(out.response.data, c.body);
        EXPECT_EQ(out.tag, "probe");
        EXPECT_EQ(HttpClient::get().pendingCount(), 0u);
    }
}

// Requests that get no HTTP answer fail, with the client's error text, and never hang.
TEST_F(HttpClientTest, UnreachableOrRefusedAddressesFail) {
    const int closed = closedPort();
    ASSERT_GT(closed, 0);
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(closed) + "/collect",  // nothing listens
        "",                                                         // nowhere at all
        "file:///etc/hostname",                                     // not a web address
        "not a url",
    };
    for (const std::string& url : urls) {
        Outcome out;
        HttpClient::get().send(requestTo(url, nullptr, out).get());
        ASSERT_TRUE(pollUntil(out)) << url;
        EXPECT_FALSE(out.response.succeeded) << url;
        EXPECT_FALSE(out.response.errorBuffer.empty()) << url;
        EXPECT_TRUE(out.response.data.empty()) << url;
    }
}

// The request holds its target until the completion ran, then lets go.
TEST_F(HttpClientTest, TheTargetLivesUntilTheCompletionRan) {
    LoopServer server;
    Outcome out;
    Node* raw = nullptr;
    {
        RefPtr<Node> target = Node::create();
        raw = target.get();
        HttpClient::get().send(requestTo(server.url("/ok"), target.get(), out).get());
        EXPECT_EQ(raw->refCount(), 2u);
    }
    EXPECT_EQ(raw->refCount(), 1u);  // only the request holds it now
    RefPtr<Node> watch = raw;
    ASSERT_TRUE(pollUntil(out));
    EXPECT_EQ(watch->refCount(), 1u);  // the request let go
}

// Shutting down with a transfer in flight aborts it and releases the waiting targets.
TEST_F(HttpClientTest, DestroyAbortsATransferInFlight) {
    LoopServer server;
    HttpClient::get().setTimeouts(60000, 60000);  // a missed abort would show as a long hang
    Outcome out;
    RefPtr<Node> target = Node::create();
    HttpClient::get().send(requestTo(server.url("/hold"), target.get(), out).get());
    server.held().wait();  // the worker's request is inside the server now
    EXPECT_EQ(target->refCount(), 2u);
    HttpClient::destroy();
    EXPECT_EQ(target->refCount(), 1u);
    EXPECT_FALSE(out.ran);
    server.releaseHeld();
}
