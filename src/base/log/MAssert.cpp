/*
 * Turns a failed check into log entries, a call to each registered listener and then an
 * MAssertException, in that order. Both forms of RaiseAssertion go through ReportAssertion, so a
 * listener runs before the stack unwinds; if one throws, its exception replaces the
 * MAssertException.
 */
#include "base/log/MAssert.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/log/MAssertManager.h"
#include "base/log/MLogManager.h"

namespace Fennibar {
namespace {

// A longer message is cut: formatting it with MString::Printf would raise a second assertion.
constexpr size_t kMessageCapacity = 2048;

}  // namespace

// Copies the texts into the exception, since the message may lie in a buffer of RaiseAssertion
// that is gone once the throw unwinds. Null becomes an empty text.
MAssertException::MAssertException(const char* file, int line, const char* message) : mLine(line) {
    std::snprintf(mFile, sizeof mFile, "%.*s", kTextCapacity - 1, file ? file : "");
    std::snprintf(mMessage, sizeof mMessage, "%.*s", kTextCapacity - 1, message ? message : "");
}

const char* MAssertException::what() const noexcept {
    return mMessage[0] ? mMessage : "MAssert";
}

void ReportAssertion(const char* file, int line, const char* message) {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "MAssert File:%s, Line:%d", file, line);
    // Passed as an argument, so that a percent sign in the finished message is not read as a
    // format.
    if (message) MLogManager::Log(kEngineLog, ELogLevel::Error, "%s", message);
    MAssertManager::GetInstance()->Assert();
}

void RaiseAssertion(const char* file, int line) {
    ReportAssertion(file, line);
    throw MAssertException(file, line, nullptr);
}

void RaiseAssertion(const char* file, int line, const char* format, ...) {
    char message[kMessageCapacity] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);

    ReportAssertion(file, line, message);
    throw MAssertException(file, line, message);
}

MAssertManager* MAssertManager::GetInstance() {
    // Never destroyed, because checks also run in static destructors.
    static auto* const manager = new MAssertManager;
    return manager;
}

// Removing it first keeps a listener from being called twice; registering again moves it to the
// end. The manager does not own it, so it must be unregistered before it is destroyed.
void MAssertManager::RegisterListener(MAssertListener* listener) {
    if (!listener) return;
    UnregisterListener(listener);
    mListeners.push_back(listener);
}

void MAssertManager::UnregisterListener(MAssertListener* listener) {
    std::erase(mListeners, listener);
}

// Walks the list itself, so OnAssert must not register or unregister listeners.
void MAssertManager::Assert() {
    for (MAssertListener* listener : mListeners) listener->OnAssert();
}

}  // namespace Fennibar
