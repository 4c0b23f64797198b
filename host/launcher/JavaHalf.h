#pragma once

#include <jni.h>

#include <chrono>

#include "launcher/InputEvent.h"
#include "launcher/Options.h"

namespace Host {

/// The Java VM with the stand-in classes, which load the library. Every call into the library goes through them.
/// The VM lives until the process ends. A failure, or a Java exception, throws std::runtime_error.
class JavaHalf {
public:
    explicit JavaHalf(const Options& options);

    /// Tells the library of a new context: the first starts the engine, a later one makes it rebuild its resources.
    void SurfaceCreated(int width, int height);
    void Render();

    /// Delivers a touch, a key, a text, a pause or a resume.
    void Deliver(const InputEvent& event);

    std::chrono::duration<double> AnimationInterval() const;
    bool HasEngineStarted() const { return Flag("engineStarted"); }
    bool HasScriptCrashed() const { return Flag("scriptCrashed"); }
    bool WantsToTerminate() const { return Flag("terminated"); }

private:
    jclass FindClass(const char* name) const;
    jmethodID RendererMethod(const char* name, const char* signature) const;
    bool Flag(const char* name) const;
    void ThrowIfJavaDid(const char* doing) const;

    template <class... Args>
    void CallRenderer(const char* method, const char* signature, Args... args);
    void Touch(const char* method, const InputEvent& event);
    void InsertText(const std::string& text);

    JNIEnv* mEnv = nullptr;
    jclass mHost = nullptr;
    jclass mRenderer = nullptr;
};

}  // namespace Host
