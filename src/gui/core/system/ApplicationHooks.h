#pragma once

#include <cstdint>

namespace Gui {

class RichEditboxComponent;
class String;
class colour;

/// Functions through which widgets reach the application. Each may be null, and is then skipped.
struct ApplicationHooks {
    using GoToFunction = void (*)(int& mapId, int& x, int& y, int& npcId, int& coachman, int goDirectly,
                                  long long npcKey, int special);

    /// A go-to link without a handler of its own was clicked.
    GoToFunction goTo = nullptr;
    /// A text entry window, which holds `text`, was touched.
    void (*clickEditArea)(const String& text) = nullptr;
    /// May rewrite the text in place, keeping its length; answers whether it found anything.
    bool (*wordFilter)(String& text) = nullptr;

    void (*copyToClipboard)(const String& text) = nullptr;
    void (*pasteFromClipboard)(String& text) = nullptr;

    void (*linkTextClick)(int userId) = nullptr;
    void (*tipsLinkClick)(const String& text, int64_t roleId, int type, int key, int baseId, int64_t shopId,
                          int counter, const colour& linkColour, int bind, int64_t loseEffectTime) = nullptr;
    void (*nameLinkClick)(int64_t roleId, const String& roleName) = nullptr;
    void (*familyRecruitClick)(int familyId, const String& name, int64_t leaderId, const String& leaderName, int rank,
                               int level, const String& aim) = nullptr;
    void (*webLinkClick)(const String& address) = nullptr;
    void (*buttonImageClick)(int& kind) = nullptr;
    void (*componentHover)(RichEditboxComponent* component) = nullptr;
    /// All three are 0 when the pointer leaves the image.
    void (*imageHover)(int userId, float x, float y) = nullptr;
};

}  // namespace Gui
