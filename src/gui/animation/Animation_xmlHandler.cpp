/*
 * Turns the elements of an animation file into calls on the AnimationManager and the definitions
 * it holds. The work is handed down a chain that follows the nesting: the outer handler passes
 * each definition to its own handler, which passes on affectors and subscriptions, and an affector
 * passes on its key frames. Each of these handlers creates or fills its object in its constructor,
 * from the attributes, so the object exists before any child element arrives. It then lasts until
 * the end tag of its element.
 */
#include "gui/animation/Animation_xmlHandler.h"

#include "gui/animation/AnimationManager.h"
#include "gui/core/properties/PropertyText.h"
#include "gui/core/support/Logger.h"
#include "gui/core/xml/XMLAttributes.h"

namespace Gui {

// The words for the replayMode attribute. A specialisation must be declared before the first use
// that would instantiate it, so both tables stand above the handlers.
template <>
inline constexpr EnumName<Animation::ReplayMode> kEnumNames<Animation::ReplayMode>[] = {
    {Animation::RM_Loop, "loop"}, {Animation::RM_Once, "once"}, {Animation::RM_Bounce, "bounce"}};

template <>
inline constexpr EnumName<Affector::ApplicationMethod> kEnumNames<Affector::ApplicationMethod>[] = {
    {Affector::AM_Absolute, "absolute"},
    {Affector::AM_Relative, "relative"},
    {Affector::AM_RelativeMultiply, "relative multiply"}};

namespace {

constexpr const char* kRootElement = "Animations";

// The enum type cannot be deduced from the arguments, so callers name it, and that choice decides
// which words are understood.
template <class Enum>
Enum enumAttribute(const XMLAttributes& attributes, const char* name) {
    return PropertyText<Enum>::fromString(attributes.getValueAsString(name));
}

void logMisplaced(const char* handlerName, const String& element) {
    logError(String(handlerName) + "::elementStart: <" + element + "> is invalid at this location.");
}

/// Handles one element up to its end. Children are out of place unless a derived class takes them.
class ElementHandler : public ChainedXMLHandler {
protected:
    // Both names are kept as plain pointers and not copied, so they must outlive the handler. The
    // callers here pass literals and static constants.
    ElementHandler(const char* handlerName, const char* elementName)
        : mHandlerName(handlerName), mElementName(elementName) {}

    // Nothing is chained for a misplaced element, so this handler stays in charge and goes on with
    // the elements that follow.
    void elementStartLocal(const String& element, const XMLAttributes&) override {
        logMisplaced(mHandlerName, element);
    }
    // Other end tags, such as that of a child logged as misplaced, pass without effect. Only the
    // handler's own element completes it.
    void elementEndLocal(const String& element) override {
        if (element == mElementName) setCompleted();
    }

private:
    const char* mHandlerName;
    const char* mElementName;
};

class AnimationKeyFrameHandler : public ElementHandler {
public:
    static constexpr const char* ElementName = "KeyFrame";

    // The key frame is complete once this constructor returns, and the handler then only waits for
    // the end tag. Both value and sourceProperty are passed on; a key frame with a source property
    // uses that and not its value.
    AnimationKeyFrameHandler(const XMLAttributes& attributes, Affector& affector)
        : ElementHandler("AnimationKeyFrameHandler", ElementName) {
        const String progression = attributes.getValueAsString("progression");
        affector.createKeyFrame(attributes.getValueAsFloat("position"), attributes.getValueAsString("value"),
                                KeyFrame::progressionNamed(progression), attributes.getValueAsString("sourceProperty"));
        // Counted after the creation, so 1 means that the key frame just made is the affector's
        // first.
        if (affector.getNumKeyFrames() == 1 && !progression.empty()) {
            logMessage("WARNING: progression type specified for first keyframe in animation will be ignored.");
        }
    }
};

class AnimationSubscriptionHandler : public ElementHandler {
public:
    static constexpr const char* ElementName = "Subscription";

    AnimationSubscriptionHandler(const XMLAttributes& attributes, Animation& animation)
        : ElementHandler("AnimationSubscriptionHandler", ElementName) {
        animation.defineAutoSubscription(attributes.getValueAsString("event"), attributes.getValueAsString("action"));
    }
};

class AnimationAffectorHandler : public ElementHandler {
public:
    static constexpr const char* ElementName = "Affector";

    // The affector is created in the initialiser list because the reference must be bound there.
    // Its key frames come later, as child elements.
    AnimationAffectorHandler(const XMLAttributes& attributes, Animation& animation)
        : ElementHandler("AnimationAffectorHandler", ElementName),
          mAffector(*animation.createAffector(attributes.getValueAsString("property"),
                                              attributes.getValueAsString("interpolator"))) {
        mAffector.setApplicationMethod(enumAttribute<Affector::ApplicationMethod>(attributes, "applicationMethod"));
    }

private:
    void elementStartLocal(const String& element, const XMLAttributes& attributes) override {
        if (element != AnimationKeyFrameHandler::ElementName)
            return ElementHandler::elementStartLocal(element, attributes);
        chain(std::make_unique<AnimationKeyFrameHandler>(attributes, mAffector));
    }

    Affector& mAffector;
};

class AnimationDefinitionHandler : public ElementHandler {
public:
    static constexpr const char* ElementName = "AnimationDefinition";

    // If the name is taken, createAnimation answers the existing definition, and its duration,
    // replay mode and auto start are overwritten with those read here.
    explicit AnimationDefinitionHandler(const XMLAttributes& attributes)
        : ElementHandler("AnimationDefinitionHandler", ElementName),
          mAnimation(*AnimationManager::getSingleton().createAnimation(attributes.getValueAsString("name"))) {
        mAnimation.setDuration(attributes.getValueAsFloat("duration"));
        mAnimation.setReplayMode(enumAttribute<Animation::ReplayMode>(attributes, "replayMode"));
        mAnimation.setAutoStart(attributes.getValueAsBool("autoStart"));
    }

private:
    void elementStartLocal(const String& element, const XMLAttributes& attributes) override {
        if (element == AnimationAffectorHandler::ElementName) {
            chain(std::make_unique<AnimationAffectorHandler>(attributes, mAnimation));
        } else if (element == AnimationSubscriptionHandler::ElementName) {
            chain(std::make_unique<AnimationSubscriptionHandler>(attributes, mAnimation));
        } else {
            ElementHandler::elementStartLocal(element, attributes);
        }
    }

    // Refers to the definition held by the manager, which must not be destroyed before the end tag
    // has been read.
    Animation& mAnimation;
};

}  // namespace

// The root element is only logged and not chained, so the definitions inside it arrive at this
// same method.
void Animation_xmlHandler::elementStartLocal(const String& element, const XMLAttributes& attributes) {
    if (element == kRootElement) {
        logMessage("===== Begin Animations parsing =====");
    } else if (element == AnimationDefinitionHandler::ElementName) {
        chain(std::make_unique<AnimationDefinitionHandler>(attributes));
    } else {
        logMisplaced("Animation_xmlHandler", element);
    }
}

// A definition's end tag belongs to its chained handler, so the root's is the only one expected
// here.
void Animation_xmlHandler::elementEndLocal(const String& element) {
    if (element == kRootElement) return logMessage("===== End Animations parsing =====");
    logError("Animation_xmlHandler::elementEnd: </" + element + "> is invalid at this location.");
}

}  // namespace Gui
