/*
 * Starts and stops videos through the Java helper, and reports their end to the application.
 */
#include "services/media/VideoPlayer.h"

#include "platform/java/JavaCall.h"
#include "services/Application.h"

namespace Zandrel {
namespace {

constexpr const char* kVideoHelper = "com/orvo/lib/GameVideoHelper";
constexpr const char* kMovieFolder = "assets/artres/movie/";

}  // namespace

VideoPlayer* VideoPlayer::getVideoPlayer() {
    static VideoPlayer player;
    return &player;
}

// A `name` of "a.mp4" comes back as "assets/artres/movie/a.mp4". Passing that string in again
// would put the folder in front twice.
void VideoPlayer::play(std::string& name) {
    name.insert(0, kMovieFolder);
    Platform::CallStatic(kVideoHelper, "startVideo", name);
}

void VideoPlayer::stop() {
    Platform::CallStatic(kVideoHelper, "stopVideo");
}

void VideoPlayer::notifyEnd() {
    TellApplication(&IApp::OnVideoEnd);
}

}  // namespace Zandrel
