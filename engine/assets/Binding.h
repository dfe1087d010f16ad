#pragma once
#include <string>
#include <variant>

#include "engine/core/Handle.h"

namespace stage {

class Object;

// The optional argument of a bound call: none, an int, a float or a string.
using BindingArg = std::variant<std::monostate, int, float, std::string>;

// A call that content wires to an event (a button click, an animation event): the target
// object, "Component.Method" from the registry of bindable methods, and an optional argument.
class Binding {
public:
    Binding() = default;
    Binding(Ref<Object> target, std::string method, BindingArg arg = {})
        : target(target), method(std::move(method)), arg(std::move(arg)) {}

    // Calls the method on the first component of that type on the target. False, with a
    // diagnostic, when the target is gone or has no such component or method.
    bool Invoke() const;
    bool IsSet() const { return !method.empty(); }

    Ref<Object> target;
    std::string method;  // "Component.Method"
    BindingArg arg;
};

}  // namespace stage
