/*
 * Holds the settings code that is more than a plain load or store: the reset, the bit changes and
 * the array accesses, which go through ReadAt and WriteAt.
 */
#include "engine/settings/ConfigManager.h"

namespace Zandrel {
namespace {

// Indices come from the scripts.
template <typename T, size_t N>
T ReadAt(const std::array<T, N>& values, int index) {
    // The cast turns a negative index into a huge one, so one comparison rejects both ends: -1
    // fails, and so does N.
    return static_cast<size_t>(index) < N ? values[static_cast<size_t>(index)] : T{};
}

template <typename T, size_t N>
void WriteAt(std::array<T, N>& values, int index, T value) {
    if (static_cast<size_t>(index) < N) values[static_cast<size_t>(index)] = value;
}

}  // namespace

ConfigManager::ConfigManager(EngineBase* engine) : mEngine(engine) {
    mValues.frameStateColors.fill(kOpaqueWhite);
}

void ConfigManager::Init() {
    mValues = {};
    // N is a global outside mValues, so the reset above doesn't reach it; without this line it
    // would keep an earlier scale.
    WorldLogicCoord::N = mValues.logicToWorldScaleX;
    Update();
}

int ConfigManager::GetControlFPS(QVWINDOW_STATE state) const {
    return ReadAt(mValues.frameRates, state);
}

void ConfigManager::SetControlFPS(QVWINDOW_STATE state, int fps) {
    WriteAt(mValues.frameRates, state, fps);
}

void ConfigManager::SetConsoleInfo(unsigned bits, bool on) {
    // Other bits keep their state: from 5, switching 4 off leaves 1, and switching 2 on gives 7.
    mValues.consoleInfo = on ? mValues.consoleInfo | bits : mValues.consoleInfo & ~bits;
}

bool ConfigManager::TestFrameStateInfo(QVFRAMESTAT_TYPE kind) const {
    return ReadAt(mValues.frameStateShown, kind);
}

void ConfigManager::SetFrameStateInfo(QVFRAMESTAT_TYPE kind, bool on) {
    WriteAt(mValues.frameStateShown, kind, on);
}

QVCOLOR ConfigManager::GetFrameStateColor(QVFRAMESTAT_TYPE kind) const {
    return ReadAt(mValues.frameStateColors, kind);
}

void ConfigManager::SetFrameStateColor(QVFRAMESTAT_TYPE kind, QVCOLOR color) {
    WriteAt(mValues.frameStateColors, kind, color);
}

}  // namespace Zandrel
