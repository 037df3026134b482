#pragma once
// The embedded web view: opens an address with a configuration and reports its
// events to a callback on the main loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/phone/link_opener.h"
#include "platform/phone/poster.h"

namespace phone {

enum class WebViewStyle { FullScreen, Popup };

enum class WebViewEvent {
  Open = 0,
  Close = 1,
  PageLoad = 2,
  MultiWindowOpen = 3,
  MultiWindowClose = 4,
  Scheme = 5,
};
std::string_view WebViewEventName(WebViewEvent event);

struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct ScreenMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const ScreenMargins&) const = default;
};

struct WebViewConfig {
  WebViewStyle style = WebViewStyle::Popup;
  bool clearCookies = false;
  bool clearCache = false;
  bool showNavigationBar = true;
  std::string navigationBarColor;  // "#RRGGBB"; empty is the backend's colour
  std::string title;
  std::optional<bool> showBackButton;  // unset: the backend's default
  std::optional<bool> showForwardButton;
  bool supportMultipleWindows = false;
  std::optional<ScreenRect> position;  // pop-up placed by position and size...
  std::optional<ScreenMargins> margins;  // ...or by margins; neither: the default pop-up
  std::vector<std::string> customSchemes;
};

using WebViewCallback = std::function<void(WebViewEvent event, const std::string& data, const std::string& error)>;

class WebView {
 public:
  explicit WebView(Poster toMainLoop) : post_(std::move(toMainLoop)) {}
  virtual ~WebView() = default;
  virtual void Show(std::string url, WebViewConfig config, WebViewCallback callback) = 0;
  virtual void Close() = 0;

 protected:
  void Report(const WebViewCallback& callback, WebViewEvent event, std::string data, std::string error);

 private:
  Poster post_;
};

// A desktop has no embedded browser: the page opens in the desktop's browser
// through the link opener, and the view reports Open (or its failure) at once.
class DesktopWebView : public WebView {
 public:
  DesktopWebView(std::shared_ptr<LinkOpener> opener, Poster toMainLoop)
      : WebView(std::move(toMainLoop)), opener_(std::move(opener)) {}
  void Show(std::string url, WebViewConfig config, WebViewCallback callback) override;
  void Close() override;

 private:
  std::shared_ptr<LinkOpener> opener_;
  WebViewCallback callback_;
};

// Records what was shown; tests raise the view's events with Raise.
class FakeWebView : public WebView {
 public:
  using WebView::WebView;
  struct Shown {
    std::string url;
    WebViewConfig config;
  };
  void Show(std::string url, WebViewConfig config, WebViewCallback callback) override;
  void Close() override;
  void Raise(WebViewEvent event, std::string data = {}, std::string error = {});

  std::vector<Shown> shown;
  bool open = false;

 private:
  WebViewCallback callback_;
};

}  // namespace phone
