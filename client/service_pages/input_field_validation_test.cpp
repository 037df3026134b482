/*
 * Types into a real input field and checks the message, the mark, the validity and the events
 * raised. The fixture wires one validation component to its field, message and mark, and records
 * each reported result in raised. Most tests set the rules first, because that call also connects
 * the field's changes to the validation.
 */
#include "client/service_pages/input_field_validation.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"

namespace {

class ValidationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::BuildScope scope(loop.runtime);
    engine::GameObject* object = loop.runtime.CreateObject("PhoneField");
    validation = object->AddComponent<InputFieldValidation>();
    validation->inputField = loop.runtime.CreateObject("Input", object)->AddComponent<engine::ui::InputField>();
    validation->textValidator = loop.runtime.CreateObject("Message", object)->AddComponent<engine::ui::Text>();
    validation->validObject = loop.runtime.CreateObject("ValidMark", object);
    validation->OnInputValid.AddListener([this](bool valid) { raised.push_back(valid); });
  }
  // SetText notifies, so this follows the same path as a change by the player.
  void Type(const std::string& text) { validation->inputField->SetText(text); }
  bool MarkShown() const { return validation->validObject->ActiveSelf(); }

  engine::FakeLoop loop;
  InputFieldValidation* validation = nullptr;
  std::vector<bool> raised;
};

TEST_F(ValidationTest, PhoneRulesShowTheFirstFailingMessage) {
  validation->SetValidation(InputFieldValidation::PhoneNumberRules());
  // Start and its Reset run here, before any text is typed that they would wipe.
  loop.Frame();
  struct Case {
    std::string text;
    std::string message;
    bool valid;
  };
  // The length rule wants exactly nine characters: "71234" is short, "7123456789" has ten and
  // "712345678" fits. The first two texts break both rules and must show the message of the first.
  const std::vector<Case> cases = {
      {"0712345678", "number only, without 0 at the begining", false},
      {"0", "number only, without 0 at the begining", false},
      {"71234", "please complete the phone number", false},
      {"7123456789", "please complete the phone number", false},
      {"712345678", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clearing here lets the last check prove exactly one event for each change.
    raised.clear();
    Type(c.text);
    EXPECT_EQ(validation->textValidation(), c.message);
    EXPECT_EQ(MarkShown(), c.valid);
    EXPECT_EQ(validation->IsValid(), c.valid);
    EXPECT_EQ(raised, std::vector<bool>{c.valid});
  }
}

TEST_F(ValidationTest, ClearingTheFieldHidesTheMarkAndReportsInvalid) {
  validation->SetValidation(InputFieldValidation::PhoneNumberRules());
  Type("712345678");
  ASSERT_TRUE(MarkShown());
  raised.clear();
  Type("");
  EXPECT_FALSE(MarkShown());
  EXPECT_EQ(validation->textValidation(), "");
  // Reset empties the message and mark but raises nothing itself. The single false comes from
  // ValidateInput afterwards.
  EXPECT_EQ(raised, std::vector<bool>{false});
}

TEST_F(ValidationTest, WithoutRulesATextStaysInvalidAndKeepsTheLastMessage) {
  // An empty list still connects the field, so the typed text is tested, against no rule at all.
  validation->SetValidation({});
  validation->SetTextValidation("earlier message");
  Type("anything");
  EXPECT_FALSE(validation->IsValid());
  EXPECT_EQ(validation->textValidation(), "earlier message");
}

TEST_F(ValidationTest, SettingTheRulesTwiceTestsTwicePerChangeWithOneResult) {
  validation->SetValidation(InputFieldValidation::PhoneNumberRules());
  // The second call replaces the rules but adds another listener, hence two equal results for one
  // change.
  validation->SetValidation(InputFieldValidation::PhoneNumberRules());
  Type("712345678");
  EXPECT_EQ(raised, (std::vector<bool>{true, true}));
}

TEST_F(ValidationTest, StartAndResetEmptyTheFieldWithoutATest) {
  validation->SetValidation(InputFieldValidation::PhoneNumberRules());
  // Setting the text silently keeps raised empty, so an event found below could only come from the
  // reset.
  validation->inputField->SetTextWithoutNotify("712345678");
  loop.Frame();  // Start resets
  EXPECT_EQ(validation->text(), "");
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(validation->IsValid());
  EXPECT_FALSE(MarkShown());
}

}  // namespace
