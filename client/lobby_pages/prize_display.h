#pragma once
// The prize panel of a paid match as the matchmaking page drives it. The wallet
// provides the panel; the page only shows or hides it.

class PrizeDisplay {
 public:
  virtual ~PrizeDisplay() = default;
  virtual void Show(bool isShow) = 0;
};
