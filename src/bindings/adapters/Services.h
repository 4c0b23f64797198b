#pragma once

#include <algorithm>

#include "services/http/HttpUtil.h"
#include "services/media/Messaging.h"
#include "services/media/VideoPlayer.h"

using HttpResults = std::vector<HttpUtil::GetResult>;

namespace Bindings {

/// Answers the video's whole path.
inline std::string PlayVideo(Zandrel::VideoPlayer* player, std::string name) {
    player->play(name);
    return name;
}

/// Shares no more bytes than the script's string has.
inline void ShareImageData(const std::string& data, unsigned length) {
    ShareUtil::shareImageData(data.data(), static_cast<unsigned>(std::min<size_t>(length, data.size())));
}

}  // namespace Bindings
