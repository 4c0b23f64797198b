#pragma once

#include <utility>

namespace Zandrel {

/// A unit of work for the main thread. Nothing catches what Run throws.
class IRunnable {
public:
    virtual ~IRunnable() = default;
    virtual void Run() = 0;
};

/// A task that calls `function`, to be handed to PutTask.
template <typename Function>
[[nodiscard]] IRunnable* NewRunnable(Function function) {
    struct Call final : IRunnable {
        explicit Call(Function&& callable) : mFunction(std::move(callable)) {}
        void Run() override { mFunction(); }
        Function mFunction;
    };
    return new Call(std::move(function));
}

}  // namespace Zandrel
