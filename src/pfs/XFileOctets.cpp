/*
 * Turns each changing call on a file's image into a Debug log line, so code written for a growable
 * buffer leaves the image as it is. Clones hold the same Shared record, and with it one image and
 * one tick.
 */
#include "pfs/XFileOctets.h"

#include "base/log/MLogManager.h"

namespace Zandrel {
namespace {

using Fennibar::ELogLevel;
using Fennibar::MLogManager;

// Returning null lets begin() and end() log and answer in one statement; a loop between the two
// then runs zero times.
std::nullptr_t Ignore(const char* operation) {
    MLogManager::Log(nullptr, ELogLevel::Debug, "XFileOctets::%s()", operation);
    return nullptr;
}

void Ignore(const char* operation, unsigned size) {
    MLogManager::Log(nullptr, ELogLevel::Debug, "XFileOctets::%s() %d", operation, static_cast<int>(size));
}

}  // namespace

XFileOctets::XFileOctets(PFS::CImageData image) {
    mShared->image = std::move(image);
}

uint8_t* XFileOctets::begin() {
    return Ignore("begin");
}
uint8_t* XFileOctets::end() {
    return Ignore("end");
}
void XFileOctets::reserve(unsigned size) {
    Ignore("reserve", size);
}
void XFileOctets::resize(unsigned size) {
    Ignore("resize", size);
}
void XFileOctets::replace(const void*, unsigned size) {
    Ignore("replace", size);
}
void XFileOctets::clear() {
    Ignore("clear");
}
void XFileOctets::erase(const void*, const void*) {
    Ignore("erase");
}
void XFileOctets::insert(const void*, const void*, unsigned size) {
    Ignore("insert", size);
}
void XFileOctets::insert(const void*, const void*, const void*) {
    Ignore("insert");
}

}  // namespace Zandrel
