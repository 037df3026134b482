/*
 * Opens addresses in the phone's web view, with one set of options for each kind of window. The
 * ShowUrl methods choose an address and a kind, Show adds the Configuration for the current
 * screen, and OnCallback logs the events that come back. Backend and screen size are static, so
 * they are shared by all instances.
 */
#include "client/phone_services/web_view.h"

#include "platform/log/log.h"
#include "client/services/localized_text.h"

namespace {

// These sizes hold until SetScreenSize replaces them. Only the two popups laid out in percentages
// depend on them.
struct Screen {
  int width = 1080;
  int height = 1920;
};

Screen& CurrentScreen() {
  static Screen screen;
  return screen;
}

std::shared_ptr<phone::WebView>& Backend() {
  static std::shared_ptr<phone::WebView> backend;
  return backend;
}

// Whole pixels of a percentage of a length, truncated.
int Percent(int length, int percent) { return length * percent / 100; }

}  // namespace

// With an empty pointer, Show logs a warning and opens nothing.
void WebView::SetBackend(std::shared_ptr<phone::WebView> backend) { Backend() = std::move(backend); }

void WebView::SetScreenSize(int width, int height) { CurrentScreen() = {width, height}; }

phone::WebViewConfig WebView::Configuration(Kind kind, int w, int h) {
  phone::WebViewConfig c;
  // These four options are the starting point for each kind; the cases below set only what
  // differs.
  c.clearCookies = true;
  c.clearCache = true;
  c.showNavigationBar = false;
  c.supportMultipleWindows = true;
  switch (kind) {
    case Kind::FullScreen:
      c.style = phone::WebViewStyle::FullScreen;
      c.showNavigationBar = true;
      c.navigationBarColor = "#4B96E6";
      c.title = Localize("Ui.WebViewTitle");
      c.showBackButton = true;
      c.showForwardButton = true;
      c.customSchemes = {kCustomScheme};
      break;
    case Kind::PopupDefault:
      c.showBackButton = false;
      c.supportMultipleWindows = false;
      c.customSchemes = {kCustomScheme};
      break;
    case Kind::PopupPositionSize:
      c.showBackButton = true;
      // On a screen of 1080 by 1920 the four values are 108, 192, 864 and 1536.
      c.position = phone::ScreenRect{Percent(w, 10), Percent(h, 10), Percent(w, 80), Percent(h, 80)};
      break;
    case Kind::PopupMargins:
      // The same area as in the case above, given as distances from the edges: 1080 less 108 on
      // either side leaves 864, and 1920 less twice 192 leaves 1536.
      c.margins = phone::ScreenMargins{Percent(w, 10), Percent(h, 10), Percent(w, 10), Percent(h, 10)};
      break;
  }
  return c;
}

// Full screen opens startPage, while the popups open url.
void WebView::ShowUrlFullScreen() { Show(startPage, Kind::FullScreen); }
void WebView::ShowUrlPopupDefault() { Show(url, Kind::PopupDefault); }
void WebView::ShowUrlPopupPositionSize() { Show(url, Kind::PopupPositionSize); }
void WebView::ShowUrlPopupMargins() { Show(url, Kind::PopupMargins); }

void WebView::Show(const std::string& address, Kind kind) {
  if (!Backend()) {
    dflog::Warning("WebView: no web view on this platform");
    return;
  }
  const Screen screen = CurrentScreen();
  // These are the two kinds that register the custom scheme. The others get an empty callback, so
  // their events don't reach OnCallback.
  const bool withCallback = kind == Kind::FullScreen || kind == Kind::PopupDefault;
  Backend()->Show(address, Configuration(kind, screen.width, screen.height),
                  withCallback ? phone::WebViewCallback(&WebView::OnCallback) : phone::WebViewCallback());
}

void WebView::OnCallback(phone::WebViewEvent type, const std::string& data, const std::string& error) {
  dflog::Info("OnCallback: " + std::string(phone::WebViewEventName(type)));
  switch (type) {
    case phone::WebViewEvent::Open:
      if (!error.empty()) dflog::Info("Fail to open WebView. Error:" + error);
      break;
    case phone::WebViewEvent::Close:
      if (!error.empty()) dflog::Info("Fail to close WebView. Error:" + error);
      break;
    case phone::WebViewEvent::PageLoad:
      if (!data.empty()) dflog::Info("Loaded Page:" + data);
      break;
    case phone::WebViewEvent::Scheme:
      // An error takes precedence over data. Without one, data is logged if it equals the scheme
      // or contains "CUSTOM_SCHEME" anywhere, so a longer address around it still counts.
      if (!error.empty()) {
        dflog::Info("Fail to custom scheme. Error:" + error);
      } else if (data == kCustomScheme || data.find("CUSTOM_SCHEME") != std::string::npos) {
        dflog::Info("scheme:" + data);
      }
      break;
    // For these events the name logged at the top is all there is.
    case phone::WebViewEvent::MultiWindowOpen:
    case phone::WebViewEvent::MultiWindowClose:
      break;
  }
}
