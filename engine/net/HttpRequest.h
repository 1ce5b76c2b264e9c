#pragma once
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Node.h"

namespace eng {

class HttpClient;

// One asynchronous GET. The request keeps its target node alive until the completion ran, so
// the callback may use the node even when its scene was replaced meanwhile.
class HttpRequest : public Ref {
public:
    using Callback = std::function<void(HttpClient& sender, HttpRequest& request, const HttpResponse& response)>;

    [[nodiscard]] static RefPtr<HttpRequest> create() { return make<HttpRequest>(); }

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }
    void setResponseCallback(Node* target, Callback callback) {
        target_ = target;
        callback_ = std::move(callback);
    }
    Node* getTarget() const { return target_.get(); }

    // Client use, on the main thread: runs the callback once and lets go of the target.
    void complete(HttpClient& sender, const HttpResponse& response) {
        Callback cb = std::move(callback_);
        callback_ = nullptr;
        if (cb) cb(sender, *this, response);
        target_ = nullptr;
    }

private:
    std::string url_;
    std::string tag_;
    RefPtr<Node> target_;
    Callback callback_;
};

}  // namespace eng
