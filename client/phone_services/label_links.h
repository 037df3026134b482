#pragma once
// The links of a label on screen, as the link components read them: the label's
// distinct <link="id"> ids in the order they first appear, the one under a tap found
// by the label's own hit test. The label takes the presses itself.

#include <string>
#include <vector>

#include "client/phone_services/linked_text.h"

class LabelLinks : public LinkedText {
 public:
  int FindIntersectingLink(float x, float y) const override;
  std::string LinkId(int index) const override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> Ids() const;
};
