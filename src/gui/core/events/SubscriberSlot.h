#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "gui/core/events/EventArgs.h"

namespace Gui {

/// Something that an event can call; answers whether it handled the event.
class SlotFunctorBase {
public:
    virtual ~SlotFunctorBase() = default;
    virtual bool operator()(const EventArgs& args) = 0;
};

template <class Functor>
class FunctorCopySlot final : public SlotFunctorBase {
public:
    explicit FunctorCopySlot(Functor functor) : mFunctor(std::move(functor)) {}
    bool operator()(const EventArgs& args) override { return mFunctor(args); }

private:
    Functor mFunctor;
};

using FreeFunctionSlot = FunctorCopySlot<bool (*)(const EventArgs&)>;

template <class T>
class MemberFunctionSlot final : public SlotFunctorBase {
public:
    using Function = bool (T::*)(const EventArgs&);

    MemberFunctionSlot(Function function, T* object) : mFunction(function), mObject(object) {}
    bool operator()(const EventArgs& args) override { return (mObject->*mFunction)(args); }

private:
    Function mFunction;
    T* mObject;
};

/// A subscriber: a free function, a lambda or other functor, or `{&Widget::handler, widget}`.
/// Copies share one functor, which is deleted when the last of them lets go.
class SubscriberSlot {
public:
    SubscriberSlot() = default;

    template <class Functor>
    requires(!std::is_same_v<Functor, SubscriberSlot> && std::is_invocable_r_v<bool, Functor&, const EventArgs&>)
        SubscriberSlot(Functor functor)
        : SubscriberSlot(new FunctorCopySlot<Functor>(std::move(functor))) {}

    template <class T>
    SubscriberSlot(bool (T::*function)(const EventArgs&), std::type_identity_t<T>* object)
        : SubscriberSlot(new MemberFunctionSlot<T>(function, object)) {}

    /// False when empty. The functor lives until it returns, even if it disconnects itself.
    bool operator()(const EventArgs& args) const;
    bool connected() const { return mFunctor != nullptr; }
    void cleanup() { mFunctor.reset(); }

private:
    explicit SubscriberSlot(SlotFunctorBase* owned);

    std::shared_ptr<SlotFunctorBase> mFunctor;
};

}  // namespace Gui
