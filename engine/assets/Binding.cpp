/*
 * Carries out a call that content wired to an event. The "Component.Method" text is looked up in
 * the type registry on every call and the component is then found on the target, so no component
 * or method pointer is kept between calls. A failed step logs one line and returns false before
 * the method is called.
 */
#include "engine/assets/Binding.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace stage {

bool Binding::Invoke() const {
    Object* object = target.Get();
    if (!object) {
        Log::Write("CONTENT", "binding '" + method + "': its target is gone");
        return false;
    }
    const size_t dot = method.find('.');
    const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(std::string_view(method).substr(0, dot));
    const MethodInfo* info = type ? type->FindMethod(std::string_view(method).substr(dot + 1)) : nullptr;
    if (!info) {
        Log::Write("CONTENT", "binding '" + method + "' names no registered method");
        return false;
    }
    Component* component = type->FindOn(*object);
    if (!component) {
        Log::Write("CONTENT", "binding '" + method + "': '" + object->GetPath() + "' has no " + type->name);
        return false;
    }
    // The held alternative must match the method's declared kind exactly; an int is not turned
    // into a float here.
    const bool argFits = (info->arg == ArgKind::NONE) || (info->arg == ArgKind::INT && std::holds_alternative<int>(arg)) ||
                         (info->arg == ArgKind::FLOAT && std::holds_alternative<float>(arg)) ||
                         (info->arg == ArgKind::STRING && std::holds_alternative<std::string>(arg));
    if (!argFits) {
        Log::Write("CONTENT", "binding '" + method + "': wrong argument for the method");
        return false;
    }
    info->call(*component, arg);
    return true;
}

}  // namespace stage
