#pragma once

#include <string>
#include <vector>

/// Lists the GL calls that set state, bind, upload or clear while it lives. Every call still reaches the real GL: the
/// program defines those entry points itself, and passes each on. One at a time, on the render thread.
class GLCalls {
public:
    GLCalls();
    GLCalls(const GLCalls&) = delete;
    GLCalls& operator=(const GLCalls&) = delete;
    ~GLCalls();

    /// The functions called since the last Take, in order.
    std::vector<std::string> Take();

    /// Where glTexImage2D was last told to find its pixels.
    static const void* LastUploadedPixels();
    /// How often the process has called glDrawArrays.
    static long DrawArraysCount();

private:
    std::vector<std::string> mNames;
};
