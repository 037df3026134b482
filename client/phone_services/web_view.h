#pragma once
// Opens a web page in the phone's embedded web view, full screen or as a pop-up
// over the game, and writes the view's events to the console.

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/phone/web_view.h"

class WebView : public engine::Component {
 public:
  enum class Kind { FullScreen, PopupDefault, PopupPositionSize, PopupMargins };
  static inline const std::string kCustomScheme = "USER_ CUSTOM_SCHEME";

  std::string url;  // the page the pop-ups open
  std::string startPage = "https://example.com";  // the page the full-screen view opens

  // The platform's web view and the screen it covers.
  static void SetBackend(std::shared_ptr<phone::WebView> backend);
  static void SetScreenSize(int width, int height);
  // The configuration of each operation on a screen of that size.
  static phone::WebViewConfig Configuration(Kind kind, int screenWidth, int screenHeight);

  void ShowUrlFullScreen();
  void ShowUrlPopupDefault();
  void ShowUrlPopupPositionSize();
  void ShowUrlPopupMargins();

  static void OnCallback(phone::WebViewEvent callbackType, const std::string& data, const std::string& error);

 private:
  void Show(const std::string& address, Kind kind);
};
