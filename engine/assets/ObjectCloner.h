#pragma once
#include <memory>
#include <unordered_map>

namespace stage {

class Object;
class Component;
struct ValueType;

// Deep copies of object trees for templates and in-scene originals: names, active flags,
// transforms, children, and every registered component with its configuration fields.
// References into the copied tree are re-targeted to the copy; references outside it and
// asset references stay as they were. Components of unregistered types are left out with a
// diagnostic. Run-time state is not copied: clones start from their defaults.
class ObjectCloner {
public:
    static std::unique_ptr<Object> Clone(const Object& original);

private:
    std::unique_ptr<Object> CopyTree(const Object& original);
    void CopyFields(const Object& original);
    void CopyValue(const ValueType& type, const void* from, void* to);

    std::unordered_map<const Object*, Object*> _objects;
    std::unordered_map<const Component*, Component*> _components;
};

}  // namespace stage
