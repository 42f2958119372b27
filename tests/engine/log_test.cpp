/*
 * Checks that a log capture sees debug and error lines with their level prefix, and that the level
 * is Info afterwards.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

TEST(Log, CaptureSeesLinesAtAllLevelsAndRestoresTheSink) {
    {
        engine::LogCapture capture;
        HC_LOG(Debug) << "one " << 1;
        HC_LOG(Error) << "two";
        EXPECT_TRUE(capture.contains("debug: one 1"));
        EXPECT_TRUE(capture.contains("error: two"));
    }
    EXPECT_EQ(engine::Log::level(), engine::LogLevel::Info);
}
