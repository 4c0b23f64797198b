#pragma once

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/core/support/Logger.h"

namespace Gui {

/// Logs to a native file, one flushed line per message: "dd/mm/yyyy hh:mm:ss (Tag)\tmessage".
/// Once a file cannot be opened or written it stays silent.
class DefaultLogger : public Logger {
public:
    DefaultLogger();
    ~DefaultLogger() override;

    void logEvent(const String& message, LoggingLevel level = Standard) override;
    void setLogFilename(const String& filename, bool append = false) override;

protected:
    /// While set, lines are held back until a file has been opened.
    bool mCaching = false;

private:
    std::ofstream mFile;
    bool mFailed = false;
    std::vector<std::pair<std::string, LoggingLevel>> mCache;
};

}  // namespace Gui
