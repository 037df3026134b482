/*
 * Two tests of the process-wide logger, each watching it through a Capture, which also restores
 * the threshold afterwards.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

TEST(Log, SecretsAreRedactedFromEveryLine) {
  dflog::Capture capture;
  dflog::AddSecret("s3cr3t-token");
  dflog::Info("Authorization: Bearer s3cr3t-token, again s3cr3t-token");
  // Secrets outlive the test, so they are cleared for those that follow.
  dflog::ClearSecrets();
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "Authorization: Bearer ***, again ***");
}

TEST(Log, LinesBelowThresholdAreDropped) {
  dflog::Capture capture;
  // Must come after the Capture, whose constructor sets Debug.
  dflog::SetThreshold(dflog::Level::Warning);
  dflog::Info("quiet");
  dflog::Error("loud");
  EXPECT_FALSE(capture.Contains("quiet"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "loud"));
}
