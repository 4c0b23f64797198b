#pragma once

#include <exception>
#include <string>

#include "gui/core/text/String.h"

namespace Gui {

/// The base of the GUI's errors. Building one logs it (to standard error without a logger), thrown or not.
/// The source file and line default to the place that builds it: `throw InvalidRequestException("why");`.
class Exception : public std::exception {
public:
    /// "<name> in file <file>(<line>) : <message>", in UTF-8.
    const char* what() const noexcept override { return mFullMessage.c_str(); }

    const String& getMessage() const { return mMessage; }
    const String& getName() const { return mName; }
    /// Without its directories.
    const String& getFileName() const { return mFileName; }
    int getLine() const { return mLine; }

protected:
    Exception(const String& message, const char* name, const char* file, int line);

private:
    String mMessage;
    String mFileName;
    String mName;
    int mLine;
    std::string mFullMessage;
};

#define GUI_DECLARE_EXCEPTION(Name)                                                                            \
    class Name : public Exception {                                                                            \
    public:                                                                                                    \
        explicit Name(const String& message, const char* file = __builtin_FILE(), int line = __builtin_LINE()) \
            : Exception(message, "Gui::" #Name, file, line) {}                                                 \
    }

/// A call that is invalid in this state or with these arguments.
GUI_DECLARE_EXCEPTION(InvalidRequestException);
/// A named object, property, event or attribute that does not exist.
GUI_DECLARE_EXCEPTION(UnknownObjectException);
/// A name that is taken.
GUI_DECLARE_EXCEPTION(AlreadyExistsException);
/// A required pointer that is null.
GUI_DECLARE_EXCEPTION(NullObjectException);
/// A file that cannot be read or parsed.
GUI_DECLARE_EXCEPTION(FileIOException);
GUI_DECLARE_EXCEPTION(RendererException);
GUI_DECLARE_EXCEPTION(ScriptException);
/// Any other failure.
GUI_DECLARE_EXCEPTION(GenericException);

#undef GUI_DECLARE_EXCEPTION

}  // namespace Gui
