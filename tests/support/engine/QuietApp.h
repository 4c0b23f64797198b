/*
 * Gives an application's callbacks empty bodies, and has those that answer with a bool say true.
 * The base is a template parameter, so the same quiet layer fits the bare interface or a fuller
 * class. Over a base with its own versions of these callbacks, those no longer run unless an
 * override calls them.
 */
#pragma once

#include "engine/IApp.h"

/// An application that does nothing; a test overrides what it wants to hear of. `Base` may be CApplication.
template <class Base = Zandrel::IApp>
class QuietApp : public Base {
public:
    bool OnInit(int) override { return true; }
    bool OnExit() override { return true; }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground(bool) override {}
    void applicationWillEnterForeground() override {}
    void applicationWillResignActive() override {}
    void applicationDidBecomeActive() override {}
    void setAnimationInterval(double) override {}
    int getCurrentLanguage() override { return 0; }
    void OnTick(int, int) override {}
    bool OnBeforeRender(int) override { return true; }
    void OnRenderUI(int) override {}
    bool OnRenderInit(int, int, int) override { return true; }
    void OnReloadAllTexture() override {}
    void OnUpdateSpriteAction(Zandrel::ISprite*, Zandrel::QVUSA_TYPE) override {}
    void OnUpdateSpriteMove(Zandrel::ISprite*, int, float, float) override {}
    void OnUpdateSpriteEvent(Zandrel::ISprite*, const Fennibar::CVector<int>&) override {}
};
