/*
 * Builds and edits the object tree, where each object owns its children and components and holds a
 * handle slot from construction until its destructor has cleared both. World is told of what
 * affects running objects: it adopts new ones, carries out moves and hears of active changes and
 * attached components.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"

namespace stage {

uint32_t HandleIndexOf(const Object* object) { return object ? object->HandleIndex() : 0; }

Object::Object(std::string name) : _name(std::move(name)), _transform(*this) {
    _handleIndex = HandleTable::Acquire(this);
}

Object::~Object() {
    // Children and components go first, while this object's handle still resolves.
    _children.clear();
    _components.clear();
    HandleTable::Release(_handleIndex);
}

Object* Object::Create(std::string name, Object* parent) {
    return World::Adopt(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<Object> Object::CreateDetached(std::string name) {
    return std::unique_ptr<Object>(new Object(std::move(name)));
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_inWorld) World::OnActiveChanged(this);
}

bool Object::IsSurviving() const {
    const Object* root = this;
    while (root->_parent) root = root->_parent;
    return root->_surviving;
}

int Object::GetSiblingIndex() const {
    if (!_parent) return 0;
    for (size_t i = 0; i < _parent->_children.size(); ++i) {
        if (_parent->_children[i].get() == this) return int(i);
    }
    return 0;
}

std::unique_ptr<Object> Object::DetachChild(Object* child) {
    for (auto it = _children.begin(); it != _children.end(); ++it) {
        if (it->get() == child) {
            // Ownership leaves the vector before the erase, which would otherwise delete the
            // child. The caller now decides its lifetime.
            std::unique_ptr<Object> owned = std::move(*it);
            _children.erase(it);
            owned->_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == _parent && parent) return;
    // The walk up from the new parent includes that parent itself, so moving A under A or under
    // A/B/C is refused. A cycle would make every loop over ancestors endless.
    for (Object* p = parent; p; p = p->_parent) {
        if (p == this) {
            Log::Write("OBJECT", "refused to move '" + _name + "' under its own descendant");
            return;
        }
    }
    // World values depend on the current parent, so they are read before the move.
    const Vec3 worldPosition = _transform.GetPosition();
    const float worldRotation = _transform.GetRotation();
    const Vec3 worldScale = _transform.GetLossyScale();

    World::ReParent(this, parent);

    if (keepWorldPosition) {
        const Transform* t = _transform.GetParent();
        const Vec3 parentScale = t ? t->GetLossyScale() : Vec3::One();
        auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5. An axis
        // where the parent's scale is 0 gets 0 instead of a division by zero.
        _transform.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
        _transform.SetRotation(worldRotation);
        _transform.SetPosition(worldPosition);
    }
}

Object* Object::FindChild(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& child : _children) {
        if (child->_name != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so a failed search below one match goes on to the next.
        if (Object* found = child->FindChild(rest)) return found;
    }
    return nullptr;
}

std::string Object::GetPath() const {
    return _parent ? _parent->GetPath() + "/" + _name : _name;
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set first, so World receives a component that already knows its object.
    raw->_object = this;
    _components.push_back(std::move(component));
    World::OnComponentAttached(raw);
    return raw;
}

}  // namespace stage
