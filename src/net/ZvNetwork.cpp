/*
 * Sends GET and POST requests and ends them by an answer, a time-out or a silent cancel. A request
 * is built, put in the shared pending list with a reference of its own, then started; being in
 * that list is what entitles it to report. Whoever takes a request out of the list also releases
 * the list's reference. The mutex is not held while callbacks run, so a callback may itself start
 * or cancel requests.
 */
#include "net/ZvNetwork.h"

#include <algorithm>
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

std::list<ZvNetwork*> ZvNetwork::curRequestsList;
std::mutex ZvNetwork::m1;

// The new object's first reference goes to the autorelease pool, so callers must not release it;
// the reference taken in addPending keeps it alive after that.
ZvNetwork* ZvNetwork::makeRequest(short method, const char* url, Callback callback, int tag,
                                  float timeout) {
    auto* request = new ZvNetwork();
    request->autorelease();
    request->callback_ = std::move(callback);
    request->method_ = method;
    request->url_ = url ? url : "";
    request->tag_ = tag;
    request->timeout_ = timeout;
    return request;
}

void ZvNetwork::httpRequest(const char* url, Callback callback, int tag, float timeout) {
    ZvNetwork* request = makeRequest(0, url, std::move(callback), tag, timeout);
    // Listed before it starts, because an answer for a request that is not in the list is dropped
    // as too late.
    addPending(request);
    request->startHttpRequest();
}

void ZvNetwork::httpRequestPOST(const char* url, const char* data, int dataLength,
                                Callback callback, const std::vector<std::string>& headers, int tag,
                                float timeout) {
    ZvNetwork* request = makeRequest(1, url, std::move(callback), tag, timeout);
    request->headers_ = headers;
    // With null data or a length of zero or less, the POST still goes out with an empty body.
    if (data && dataLength > 0) {
        request->body_.assign(data, data + dataLength);
    }
    addPending(request);
    request->startHttpRequest();
}

void ZvNetwork::addPending(ZvNetwork* request) {
    request->retain();
    std::lock_guard lock(m1);
    curRequestsList.push_back(request);
}

// A true result leaves the caller with the list's reference to release.
bool ZvNetwork::removePending(ZvNetwork* request) {
    std::lock_guard lock(m1);
    auto found = std::find(curRequestsList.begin(), curRequestsList.end(), request);
    if (found == curRequestsList.end()) {
        return false;
    }
    curRequestsList.erase(found);
    return true;
}

size_t ZvNetwork::pendingCount() {
    std::lock_guard lock(m1);
    return curRequestsList.size();
}

void ZvNetwork::startHttpRequest() {
    lark::HttpRequest* request = lark::HttpRequest::create();
    request->setUrl(url_);
    if (method_ == 1) {
        request->setRequestType(lark::HttpRequest::Type::POST);
        request->setRequestData(body_.data(), body_.size());
        request->setHeaders(headers_);
    } else {
        request->setRequestType(lark::HttpRequest::Type::GET);
    }
    // The engine request keeps this object alive for as long as it may still answer.
    retain();
    // The deleter gives back the reference retained above once the last copy of the response
    // callback is gone.
    std::shared_ptr<ZvNetwork> keep(this, [](ZvNetwork* self) { self->release(); });
    request->setResponseCallback([keep](lark::HttpClient* client, lark::HttpResponse* response) {
        keep->onHttpRequestCompleted(client, response);
    });
    request->setTag("my network");
    request->setMaxResponseBytes(MAX_REPLY_BYTES);
    // Taken before sending, since abandonTransfer can reach the running transfer only through this
    // flag.
    transferCancelled_ = request->getCancelFlag();
    lark::HttpClient::getInstance()->send(request);
    request->release();
}

void ZvNetwork::onHttpRequestCompleted(lark::HttpClient*, lark::HttpResponse* response) {
    {
        std::lock_guard lock(m1);
        if (std::find(curRequestsList.begin(), curRequestsList.end(), this) ==
            curRequestsList.end()) {
            return;  // cancelled or timed out already: the answer comes too late
        }
    }
    // The request stays listed while its callback runs. This extra reference keeps it alive if the
    // callback cancels its own tag; removePending then returns false, and the list's reference is
    // not released twice.
    retain();
    if (callback_) {
        if (!response || !response->isSucceed()) {
            callback_(RESULT_FAILED, "");
        } else {
            std::string text = response->getResponseDataString();
            callback_(RESULT_OK, text.c_str());
        }
    }
    if (removePending(this)) {
        release();
    }
    release();
}

void ZvNetwork::abandonTransfer() {
    if (transferCancelled_) {
        *transferCancelled_ = true;
    }
}

void ZvNetwork::checkTimeOutList(float dt) {
    ZvNetwork* expired = nullptr;
    {
        std::lock_guard lock(m1);
        for (ZvNetwork* request : curRequestsList) {
            request->elapsed_ += dt;
            // Of several overdue requests the last in the list is taken; the others stay for later
            // calls. With time-outs of 30 and elapsed times of 31, 5 and 32, this call reports the
            // third and the next call the first.
            if (request->elapsed_ >= request->timeout_) {
                expired = request;
            }
        }
        if (expired) {
            curRequestsList.remove(expired);  // its list reference is released below
        }
    }
    if (expired) {
        expired->abandonTransfer();
        if (expired->callback_) {
            expired->callback_(RESULT_TIMEOUT, "");
        }
        expired->release();
    }
}

void ZvNetwork::cancelRequestByTag(int tag) {
    std::vector<ZvNetwork*> cancelled;
    {
        std::lock_guard lock(m1);
        for (auto it = curRequestsList.begin(); it != curRequestsList.end();) {
            if ((*it)->tag_ == tag) {
                cancelled.push_back(*it);
                it = curRequestsList.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Released outside the lock: a released request may be the last reference.
    for (ZvNetwork* request : cancelled) {
        request->abandonTransfer();
        request->release();
    }
}
