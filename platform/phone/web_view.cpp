/*
 * Passes web view events to the caller's callback through the poster. Both views keep the callback
 * given to Show and send their events through Report, which never calls it directly.
 */
#include "platform/phone/web_view.h"

namespace phone {

std::string_view WebViewEventName(WebViewEvent event) {
  switch (event) {
    case WebViewEvent::Open: return "Open";
    case WebViewEvent::Close: return "Close";
    case WebViewEvent::PageLoad: return "PageLoad";
    case WebViewEvent::MultiWindowOpen: return "MultiWindowOpen";
    case WebViewEvent::MultiWindowClose: return "MultiWindowClose";
    case WebViewEvent::Scheme: return "Scheme";
  }
  // Reached by a value outside the enumerators, such as 6 cast to the type.
  return "Unknown";
}

void WebView::Report(const WebViewCallback& callback, WebViewEvent event, std::string data, std::string error) {
  if (!callback) return;
  // The task owns copies of the callback and strings, so it still works after Close clears
  // callback_.
  post_([callback, event, data = std::move(data), error = std::move(error)] { callback(event, data, error); });
}

void DesktopWebView::Show(std::string url, WebViewConfig, WebViewCallback callback) {
  callback_ = std::move(callback);
  if (!opener_->Open(url)) {
    // Open only tells that it failed, so the address is tested again to choose the text.
    Report(callback_, WebViewEvent::Open, {}, IsWebAddress(url) ? "the browser could not be started" : "not an http or https address");
    return;
  }
  Report(callback_, WebViewEvent::Open, {}, {});
}

void DesktopWebView::Close() {
  // Must precede the clearing, or Report would find no callback. A second Close reports nothing.
  Report(callback_, WebViewEvent::Close, {}, {});
  callback_ = {};
}

void FakeWebView::Show(std::string url, WebViewConfig config, WebViewCallback callback) {
  shown.push_back({std::move(url), std::move(config)});
  callback_ = std::move(callback);
  open = true;
}

void FakeWebView::Close() {
  open = false;
  Raise(WebViewEvent::Close);
}

void FakeWebView::Raise(WebViewEvent event, std::string data, std::string error) {
  Report(callback_, event, std::move(data), std::move(error));
}

}  // namespace phone
