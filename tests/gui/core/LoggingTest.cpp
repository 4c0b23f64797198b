/*
 * Writes through a logger into a temporary directory and reads the file back, to check line
 * layout, level filtering, opening and the holding back of early lines.
 */
#include <gmock/gmock.h>

#include "gui/core/support/DefaultLogger.h"
#include "gui/core/support/Exceptions.h"
#include "support/platform/TempDir.h"

namespace Gui {
namespace {

using testing::EndsWith;
using testing::MatchesRegex;

TEST(GuiLog, AnExceptionLogsItselfEvenWhenNotThrown) {
    const TempDir dir;
    // The logger has to exist before the exception is built, since building it is what logs.
    DefaultLogger logger;
    logger.setLogFilename(dir.Path("log").c_str());
    const InvalidRequestException error("bad é", "a", 12);
    EXPECT_STREQ(error.what(), "Gui::InvalidRequestException in file a(12) : bad é");
    EXPECT_THAT(dir.Read("log"), EndsWith("(Error)\t" + std::string(error.what()) + "\n"));

    EXPECT_EQ(GenericException("").getFileName(), "LoggingTest.cpp");
    // The position defaults to the caller's, so the constructor call and __LINE__ must stay on one
    // line.
    EXPECT_EQ(GenericException("").getLine(), __LINE__);
}

TEST(GuiLog, WritesStampedLinesUpToItsLevel) {
    const TempDir dir;
    DefaultLogger logger;
    logger.setLogFilename(dir.Write("log", "old\n").c_str(), true);
    logger.logEvent("dropped", Standard);
    logger.setLoggingLevel(Insane);
    logger.logEvent("kept", Standard);
    EXPECT_THAT(dir.Read("log"),
                MatchesRegex("old\n[0-3][0-9]/[01][0-9]/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} \\(Std\\) \tkept\n"));

    // The directory does not exist, so opening fails without a throw, and the next event does not
    // fall back to the earlier file.
    logger.setLogFilename(dir.Path("missing/log").c_str());
    logger.logEvent("lost", Errors);
    EXPECT_THAT(dir.Read("log"), EndsWith("kept\n"));
}

TEST(GuiLog, HeldBackLinesAreFilteredByTheLevelAtOpening) {
    struct CachingLogger : DefaultLogger {
        CachingLogger() { mCaching = true; }
    };
    const TempDir dir;
    CachingLogger logger;
    logger.setLoggingLevel(Insane);
    logger.logEvent("warning", Warnings);
    logger.logEvent("chatter", Insane);
    // Both events passed at Insane, but the level drops before the file opens, so only the warning
    // is written. Opening without the append flag also discards the old text.
    logger.setLoggingLevel(Warnings);
    logger.setLogFilename(dir.Write("log", "old\n").c_str());
    EXPECT_THAT(dir.Read("log"), MatchesRegex("[0-9/: ]+\\(Warn\\)\twarning\n"));
}

}  // namespace
}  // namespace Gui
