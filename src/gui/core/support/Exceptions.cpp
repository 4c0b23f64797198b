/*
 * Builds an error's full text from its name, place and message and reports it at once, so that an
 * error which is caught quietly still leaves a trace.
 */
#include "gui/core/support/Exceptions.h"

#include <cstdio>

#include "gui/core/support/Logger.h"

namespace Gui {
namespace {

String withoutDirectories(const String& path) {
    const auto slash = path.rfind(u'/');
    // "src/gui/a.cpp" gives "a.cpp"; a path without a slash comes back whole.
    return slash == String::npos ? path : path.substr(slash + 1);
}

}  // namespace

Exception::Exception(const String& message, const char* name, const char* file, int line)
    : mMessage(message), mFileName(withoutDirectories(file)), mName(name), mLine(line) {
    const String fullMessage = mName + " in file " + mFileName + "(" + std::to_string(line) + ") : " + message;
    mFullMessage = fullMessage.toUtf8();
    if (Logger* logger = Logger::getSingletonPtr()) {
        logger->logEvent(fullMessage, Errors);
    } else {
        std::fprintf(stderr, "%s\n", mFullMessage.c_str());
    }
}

}  // namespace Gui
