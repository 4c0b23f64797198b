#pragma once

#include "engine/IApp.h"

namespace Zandrel {

enum LanguageType : int {
    kLanguageEnglish,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
};

/// The base of the application object: the part of IApp that only talks to the Java half. The one made last is
/// the shared application, until any of them is destroyed.
class CApplication : public IApp {
public:
    enum Orientation : int {
        kOrientationPortrait,
        kOrientationPortraitUpsideDown,
        kOrientationLandscapeLeft,
        kOrientationLandscapeRight,
    };

    CApplication() { sm_pSharedApplication = this; }
    ~CApplication() override { sm_pSharedApplication = nullptr; }
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    /// Null while there is none.
    static CApplication* sharedApplication() { return sm_pSharedApplication; }

    /// Lets the application finish launching: -1 when it did, else 0.
    int run() { return applicationDidFinishLaunching() ? -1 : 0; }

    /// Tells the Java renderer how often to ask for a frame.
    void setAnimationInterval(double seconds) override;
    /// A LanguageType; English for a language that has none.
    int getCurrentLanguage() override;
    /// Tells the Java half that start-up is over.
    virtual void onEngineInitEnd();

    /// The activity decides the orientation; answers its argument.
    Orientation setOrientation(Orientation orientation) { return orientation; }

private:
    static inline CApplication* sm_pSharedApplication = nullptr;
};

}  // namespace Zandrel
