#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "support/net/Loopback.h"

/// What has happened, in order, on any thread.
class Journal {
public:
    void Note(const auto& first, const auto&... rest) {
        std::ostringstream line;
        ((line << first), ..., (line << ' ' << rest));
        const std::lock_guard lock(mMutex);
        mLines.push_back(line.str());
    }

    /// Waits for that many lines and takes all that there are, joined by "; ".
    std::string Take(
        size_t count, const std::function<void()>& meanwhile = [] {}) {
        Eventually([&] {
            meanwhile();
            const std::lock_guard lock(mMutex);
            return mLines.size() >= count;
        });
        const std::lock_guard lock(mMutex);
        std::string all;
        for (const std::string& line : std::exchange(mLines, {})) all += (all.empty() ? "" : "; ") + line;
        return all;
    }

private:
    std::mutex mMutex;
    std::vector<std::string> mLines;
};
