#pragma once

#include <optional>

#include "gui/core/values/Geometry.h"
#include "gui/core/window/WindowRef.h"
#include "world/effects/IEffect.h"

/// Shows a GUI window in the world, centred on the effect's location. It owns the window, and updates and draws it in
/// the GUI's place. Without a window it does nothing. Main thread only.
class QVWindowEffect final : public Zandrel::IEffect {
public:
    QVWindowEffect();
    ~QVWindowEffect() override { Release(); }
    static QVWindowEffect* Create() { return new QVWindowEffect; }

    /// Takes the window out of the GUI's tree, and its name; destroys the one before it.
    void SetWindow(Gui::Window* window);
    Gui::Window* GetWindow() const { return mWindow; }

    /// Destroys the window.
    void Release() override;
    bool OnUpdate(unsigned milliseconds) override;
    /// A window that is always on top is only allowed to draw: that is left to the GUI's own pass.
    bool Render(Zandrel::Canvas* canvas) override;

    /// The window's alpha, which is set only while the window inherits alpha.
    void SetTransparent(float alpha) override;
    float GetTransparent() const override;

    // The rest does not apply to a window.
    int GetType() const override { return Zandrel::kWindowEffectType; }
    int AssureResource(bool) override { return Zandrel::QVEARR_RESREADY; }
    int LoadAttribute(const XMLIO::CINode&) override { return 0; }
    int GetPlayOnceTime() const override { return 0; }
    void SetScreenCrood(bool) override {}
    bool IsScreenCrood() const override { return true; }
    void SetScaleType(Zandrel::QVEFFECT_SCALE_TYPE) override {}
    Zandrel::QVEFFECT_SCALE_TYPE GetScaleType() const override { return Zandrel::QVEST_NOSCALE; }
    bool GetBase(Zandrel::QVBase&) override { return true; }
    void SetEffectBindType(Zandrel::QVEFFECT_BIND_TYPE) override {}
    Zandrel::QVEFFECT_BIND_TYPE GetEffectBindType() const override { return Zandrel::QVEBT_NULL; }
    void SetVertexColor(Zandrel::QVCOLOR) override {}
    Zandrel::QVCOLOR GetVertexColor() const override { return Zandrel::QVCOLOR(0xFF000000); }
    void Colorate(const Zandrel::QVVECTOR4&) override {}
    Zandrel::QVVECTOR4 GetColorate() const override { return {1, 1, 1, 1}; }

private:
    void PlaceWindow();

    Gui::WindowRef mWindow;
    std::optional<Gui::Vector2> mWindowCorner;  ///< Where the window was last placed.
};
