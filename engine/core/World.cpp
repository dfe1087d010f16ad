/*
 * Owns the object trees and drives the component lifecycle from creation to destruction.
 * Activation spreads down each tree; enabling a component queues it for the start pass, which then
 * enters it in the update list. Callbacks may change the world during a pass, so the lifecycle
 * loops go by index, removals leave null slots until the list is compacted, and queued references
 * are resolved again before use. Destroy requests and queued scene changes wait for RunCleanup,
 * which frees components first, then objects, then swaps the scene. All tables sit in one shared
 * state.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace stage {

World::Data& World::State() {
    // Never freed: objects must not outlive the tables their destructors touch at exit.
    static Data* data = new Data;
    return *data;
}

// ---------------------------------------------------------------- building

Object* World::Adopt(std::unique_ptr<Object> object, Object* parent) {
    StructureChanged();
    if (!object) return nullptr;
    Data& d = State();
    Object* raw = object.get();
    raw->_parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(object));
    } else {
        d.sceneRoots.push_back(std::move(object));
    }
    // A child of a detached parent stays outside the world too, and gets no callbacks until that
    // tree is brought in.
    const bool inWorld = parent ? parent->_inWorld : true;
    SetInWorld(raw, inWorld);
    if (inWorld) OnActiveChanged(raw);
    return raw;
}

// Moves a root from the scene list to the surviving list, which ApplyScene leaves alone. Repeating
// the call on a surviving root returns true; null, detached and parented objects give false.
bool World::MarkSurviving(Object* root) {
    StructureChanged();
    Data& d = State();
    if (!root || !root->_inWorld) return false;
    if (root->_parent) {
        Log::Write("OBJECT", "only a root object can survive scene loads: '" + root->GetPath() + "'");
        return false;
    }
    if (root->_surviving) return true;
    for (auto it = d.sceneRoots.begin(); it != d.sceneRoots.end(); ++it) {
        if (it->get() == root) {
            root->_surviving = true;
            d.survivingRoots.push_back(std::move(*it));
            d.sceneRoots.erase(it);
            return true;
        }
    }
    return false;
}

void World::SetInWorld(Object* object, bool inWorld) {
    object->_inWorld = inWorld;
    for (auto& child : object->_children) SetInWorld(child.get(), inWorld);
}

// Hands ownership to the caller, so the object dies with the returned pointer unless it is stored
// again. Null means that neither a parent nor a root list owns it.
std::unique_ptr<Object> World::TakeFromOwner(Object* object) {
    StructureChanged();
    Data& d = State();
    if (object->_parent) return object->_parent->DetachChild(object);
    for (auto* roots : {&d.sceneRoots, &d.survivingRoots}) {
        for (auto it = roots->begin(); it != roots->end(); ++it) {
            if (it->get() == object) {
                std::unique_ptr<Object> owned = std::move(*it);
                roots->erase(it);
                return owned;
            }
        }
    }
    return nullptr;
}

void World::ReParent(Object* object, Object* parent) {
    StructureChanged();
    Data& d = State();
    const bool wasInWorld = object->_inWorld;
    std::unique_ptr<Object> owned = TakeFromOwner(object);
    if (!owned) {
        // A detached root moved under a parent: the caller still owns it, nothing to take.
        Log::Write("OBJECT", "cannot re-parent '" + object->GetName() + "': it has no owner in the world");
        return;
    }
    // A moved object loses its surviving mark: as a child it shares the fate of its new root, and
    // as a root it joins the scene list.
    object->_surviving = false;
    object->_parent = parent;
    if (parent) {
        parent->_children.push_back(std::move(owned));
    } else {
        d.sceneRoots.push_back(std::move(owned));
    }
    const bool inWorld = parent ? parent->_inWorld : wasInWorld;
    // Moving into a detached tree must disable components here, because OnActiveChanged ignores
    // objects outside the world.
    if (!inWorld && object->_activeInHierarchy) Deactivate(object);
    SetInWorld(object, inWorld);
    if (inWorld) OnActiveChanged(object);
}

// ---------------------------------------------------------------- scenes

void World::QueueSceneReplace(std::string name, std::vector<std::unique_ptr<Object>> roots) {
    Data& d = State();
    // A second request before the next cleanup replaces the first and frees the roots that one
    // held.
    d.pendingScene = std::make_unique<PendingScene>(PendingScene{std::move(name), std::move(roots)});
}

// The old scene's objects are already freed when this returns, so code running inside one of them
// must use QueueSceneReplace instead.
void World::ReplaceSceneNow(std::string name, std::vector<std::unique_ptr<Object>> roots) {
    ApplyScene(std::move(name), std::move(roots));
}

void World::ApplyScene(std::string name, std::vector<std::unique_ptr<Object>> roots) {
    StructureChanged();
    Data& d = State();
    // The old scene goes first: disable callbacks, then destroy callbacks, then the objects.
    std::vector<std::unique_ptr<Object>> old = std::move(d.sceneRoots);
    // The live list is empty before callbacks run, so a root they add stays in the world beside
    // the new scene.
    d.sceneRoots.clear();
    for (auto& root : old) Deactivate(root.get());
    for (auto& root : old) CallOnDestroy(root.get());
    old.clear();

    d.sceneName = std::move(name);
    std::vector<Object*> added;
    for (auto& root : roots) {
        if (!root) continue;
        root->_parent = nullptr;
        added.push_back(root.get());
        SetInWorld(root.get(), true);
        d.sceneRoots.push_back(std::move(root));
    }
    // Every new object is created and enabled before anyone hears that the scene is loaded.
    for (Object* root : added) OnActiveChanged(root);
    StructureChanged();
    // Iterating over a copy lets a listener add or remove listeners; such changes take effect from
    // the next scene load.
    const auto listeners = d.sceneLoadedListeners;
    for (const auto& [id, listener] : listeners) listener(d.sceneName);
}

int World::AddSceneLoadedListener(SceneLoadedListener listener) {
    Data& d = State();
    // Ids count up and are not list positions, so removing one listener leaves the others' ids
    // valid.
    const int id = d.nextListenerId++;
    d.sceneLoadedListeners.emplace_back(id, std::move(listener));
    return id;
}

void World::RemoveSceneLoadedListener(int id) {
    std::erase_if(State().sceneLoadedListeners, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------- lifecycle

void World::OnActiveChanged(Object* object) {
    if (!object->_inWorld) return;
    const bool parentActive = object->_parent ? object->_parent->_activeInHierarchy : true;
    // Only a change of the effective state acts: an object switched on under an inactive parent
    // gets no callbacks until that parent is activated.
    const bool shouldBeActive = object->_activeSelf && parentActive;
    if (shouldBeActive && !object->_activeInHierarchy) {
        Activate(object);
    } else if (!shouldBeActive && object->_activeInHierarchy) {
        Deactivate(object);
    }
}

void World::Activate(Object* object) {
    StructureChanged();
    // Set before any callback, so that one which deactivates the object clears it again and the
    // checks below can stop.
    object->_activeInHierarchy = true;
    // Create every component first, so that each one's OnEnable can rely on its siblings'
    // Awake. A create that deactivates its own object ends this activation.
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_awoken || c->_destroying) continue;
        // Marked before the call, so a nested activation from inside Awake cannot run it twice.
        c->_awoken = true;
        c->Awake();
        if (!object->_activeInHierarchy) return;
    }
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        // An Awake above may already have led to a component being enabled; testing _enabledState
        // keeps OnEnable from running again for it.
        if (!c->_enabled || c->_enabledState || c->_destroying || !c->_awoken) continue;
        EnableComponent(c);
        if (!object->_activeInHierarchy) return;
    }
    for (size_t i = 0; i < object->_children.size(); ++i) {
        Object* child = object->_children[i].get();
        if (child->_activeSelf && !child->_activeInHierarchy) Activate(child);
        if (!object->_activeInHierarchy) return;
    }
}

void World::Deactivate(Object* object) {
    if (!object->_activeInHierarchy) return;
    StructureChanged();
    // Cleared first, so OnEnabledChanged ignores an attempt to re-enable a component from inside
    // OnDisable.
    object->_activeInHierarchy = false;
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_enabledState) DisableComponent(c);
    }
    // Routines stop on every component, disabled ones included. Disabling a single component
    // through OnEnabledChanged does not stop its routines here.
    for (size_t i = 0; i < object->_components.size(); ++i) object->_components[i]->StopAllRoutines();
    for (size_t i = 0; i < object->_children.size(); ++i) Deactivate(object->_children[i].get());
}

void World::EnableComponent(Component* c) {
    Data& d = State();
    c->_enabledState = true;
    c->OnEnable();
    // OnEnable may have disabled its own component, which must then be neither queued nor updated.
    if (!c->_enabledState) return;
    if (c->_started) {
        // A component that has started goes straight back to the update list. Others wait for
        // RunStartPass, so Update and LateUpdate cannot come before Start.
        if (c->_updateIndex < 0) {
            c->_updateIndex = int32_t(d.updateList.size());
            d.updateList.push_back(c);
        }
    } else if (!c->_startQueued) {
        // The flag prevents a second queue entry when a component is disabled and enabled again
        // before the start pass.
        c->_startQueued = true;
        d.pendingStart.push_back(Ref<Component>(c));
    }
}

void World::DisableComponent(Component* c) {
    c->_enabledState = false;
    // The slot goes before OnDisable runs, so a component re-enabled inside that callback keeps
    // the new slot it receives.
    RemoveFromUpdateList(c);
    c->OnDisable();
}

void World::RemoveFromUpdateList(Component* c) {
    Data& d = State();
    if (c->_updateIndex < 0) return;
    if (size_t(c->_updateIndex) < d.updateList.size() && d.updateList[size_t(c->_updateIndex)] == c) {
        // Blanked rather than erased: erasing would shift later entries under a running update
        // pass and make it skip one.
        d.updateList[size_t(c->_updateIndex)] = nullptr;
        d.updateListDirty = true;
    }
    c->_updateIndex = -1;
}

void World::CompactUpdateList() {
    Data& d = State();
    if (!d.updateListDirty) return;
    std::erase(d.updateList, nullptr);
    // Indices must follow the shift: [A, null, C] becomes [A, C], and C's index drops from 2 to 1.
    for (size_t i = 0; i < d.updateList.size(); ++i) d.updateList[i]->_updateIndex = int32_t(i);
    d.updateListDirty = false;
}

void World::OnComponentAttached(Component* c) {
    StructureChanged();
    Object* object = c->_object;
    // On an inactive object nothing happens yet; Activate will create and enable the component
    // later.
    if (!object->_inWorld || !object->_activeInHierarchy) return;
    c->_awoken = true;
    c->Awake();
    if (object->_activeInHierarchy && c->_enabled && !c->_enabledState && !c->_destroying) EnableComponent(c);
}

void World::OnEnabledChanged(Component* c) {
    Object* object = c->_object;
    // While the object is inactive, only the _enabled flag matters; Activate reads it when the
    // object comes on.
    if (!object || !object->_activeInHierarchy || !c->_awoken || c->_destroying) return;
    if (c->_enabled && !c->_enabledState) {
        EnableComponent(c);
    } else if (!c->_enabled && c->_enabledState) {
        DisableComponent(c);
    }
}

void World::OnComponentFreed(Component* c) {
    StructureChanged();
    // The update list holds raw pointers, so a component must leave it before its memory goes.
    RemoveFromUpdateList(c);
}

void World::RunStartPass() {
    Data& d = State();
    // Components that become active during this pass are appended and start in it too.
    for (size_t i = 0; i < d.pendingStart.size(); ++i) {
        Component* c = d.pendingStart[i].Get();
        if (!c) continue;
        // Cleared even if the component is skipped below, so that enabling it later can queue it
        // again.
        c->_startQueued = false;
        if (!c->_enabledState || c->_started || c->_destroying) continue;
        if (c->_object->_pendingDestroy) continue;
        c->_started = true;
        c->Start();
        // Start may have disabled the component, or disabled and re-enabled it, in which case
        // EnableComponent has already added it.
        if (c->_enabledState && c->_updateIndex < 0) {
            c->_updateIndex = int32_t(d.updateList.size());
            d.updateList.push_back(c);
        }
    }
    d.pendingStart.clear();
    CompactUpdateList();
}

void World::RunUpdate() {
    Data& d = State();
    // The size is read on every step, so a component added to the list by an Update call is itself
    // updated in this pass.
    for (size_t i = 0; i < d.updateList.size(); ++i) {
        if (Component* c = d.updateList[i]) c->Update();
    }
    CompactUpdateList();
}

void World::RunLateUpdate() {
    Data& d = State();
    for (size_t i = 0; i < d.updateList.size(); ++i) {
        if (Component* c = d.updateList[i]) c->LateUpdate();
    }
    CompactUpdateList();
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Data& d = State();
    if (delaySeconds > 0) {
        // The deadline is in scaled time, so a time scale of zero holds it back. The object is not
        // marked pending until it is due, and may be destroyed earlier by other means.
        d.delayedDestroys.push_back({Ref<Object>(object), Time::TimeSinceStart() + double(delaySeconds)});
        return;
    }
    if (object->_pendingDestroy) return;
    StructureChanged();
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked, but only its top is queued, since freeing that object frees
        // its children with it.
        o->_pendingDestroy = true;
        for (auto& child : o->_children) stack.push_back(child.get());
    }
    d.destroyObjects.push_back(Ref<Object>(object));
}

void World::Destroy(Component* component) {
    StructureChanged();
    if (!component || component->_destroying) return;
    // Set before disabling, so OnDisable cannot switch the component back on. It leaves service
    // now, but its memory stays until RunCleanup.
    component->_destroying = true;
    if (component->_enabledState) DisableComponent(component);
    component->StopAllRoutines();
    State().destroyComponents.push_back(Ref<Component>(component));
}

void World::CallOnDestroy(Object* object) {
    // Children hear OnDestroy before their parent. Components that never had Awake are passed
    // over, keeping the two callbacks paired.
    for (size_t i = 0; i < object->_children.size(); ++i) CallOnDestroy(object->_children[i].get());
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_awoken) c->OnDestroy();
    }
}

void World::DestroyNow(Object* object) {
    // The callbacks run while the tree is still linked and owned; only then is it detached and
    // freed.
    Deactivate(object);
    CallOnDestroy(object);
    std::unique_ptr<Object> owned = TakeFromOwner(object);
    owned.reset();
}

void World::RunCleanup() {
    Data& d = State();
    const double now = Time::TimeSinceStart();
    for (size_t i = 0; i < d.delayedDestroys.size();) {
        // The small tolerance absorbs rounding in the summed clock: an object due at 2.0 goes when
        // the clock reads 1.9999995.
        if (d.delayedDestroys[i].time <= now + 1e-6) {
            Object* o = d.delayedDestroys[i].object.Get();
            d.delayedDestroys.erase(d.delayedDestroys.begin() + long(i));
            // With no delay given, this adds to destroyObjects, which is emptied further down in
            // the same cleanup.
            if (o) Destroy(o);
        } else {
            ++i;
        }
    }
    for (size_t i = 0; i < d.destroyComponents.size(); ++i) {
        Component* c = d.destroyComponents[i].Get();
        if (!c) continue;
        if (c->_awoken) c->OnDestroy();
        auto& list = c->_object->_components;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                // Taken out of the list before it is freed, so its destructor runs after the
                // erase, when the list is whole again.
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                break;
            }
        }
    }
    d.destroyComponents.clear();
    for (size_t i = 0; i < d.destroyObjects.size(); ++i) {
        // An object freed along with its parent earlier in this loop resolves to null and is
        // skipped.
        if (Object* o = d.destroyObjects[i].Get()) DestroyNow(o);
    }
    d.destroyObjects.clear();
    if (d.pendingScene) {
        // Taken out first, so a scene queued by a callback during the swap is kept for the next
        // cleanup.
        std::unique_ptr<PendingScene> scene = std::move(d.pendingScene);
        ApplyScene(std::move(scene->name), std::move(scene->roots));
    }
    CompactUpdateList();
}

// ---------------------------------------------------------------- finding

std::vector<Object*> World::Roots() {
    Data& d = State();
    std::vector<Object*> out;
    out.reserve(d.survivingRoots.size() + d.sceneRoots.size());
    for (auto& r : d.survivingRoots) out.push_back(r.get());
    for (auto& r : d.sceneRoots) out.push_back(r.get());
    return out;
}

namespace {

bool VisitActive(Object* object, const std::function<bool(Component*)>& visit) {
    // True means carry on with the rest of the walk, so an inactive or dying subtree is skipped
    // without ending the search.
    if (!object->IsActiveInHierarchy() || object->IsPendingDestroy()) return true;
    for (size_t i = 0; i < object->GetComponentCount(); ++i) {
        Component* c = object->GetComponentAt(i);
        if (c->IsBeingDestroyed()) continue;
        if (!visit(c)) return false;
    }
    for (size_t i = 0; i < object->GetChildCount(); ++i) {
        if (!VisitActive(object->GetChild(i), visit)) return false;
    }
    return true;
}

}  // namespace

void World::ForEachActiveComponent(const std::function<bool(Component*)>& visit) {
    // By index, without gathering the roots: a visit that adds a root does not invalidate this.
    Data& d = State();
    for (size_t i = 0; i < d.survivingRoots.size(); ++i) {
        if (!VisitActive(d.survivingRoots[i].get(), visit)) return;
    }
    for (size_t i = 0; i < d.sceneRoots.size(); ++i) {
        if (!VisitActive(d.sceneRoots[i].get(), visit)) return;
    }
}

Object* World::FindByPath(std::string_view path, bool includeInactive) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Roots sharing a name are tried in turn, surviving ones first. For "a/b/c" the root must be
    // named "a", and "b/c" is looked up below it.
    for (Object* root : Roots()) {
        if (root->GetName() != head) continue;
        Object* found = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
        if (found && (includeInactive || found->IsActiveInHierarchy())) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- application events

void World::BroadcastApplicationPause(bool paused) {
    // Targets are gathered first as references, because a handler may change the tree or destroy a
    // later target, which then resolves to null.
    std::vector<Ref<Component>> targets;
    ForEachActiveComponent([&](Component* c) {
        if (c->_enabledState) targets.emplace_back(c);
        return true;
    });
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) c->OnApplicationPause(paused);
    }
}

void World::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> targets;
    ForEachActiveComponent([&](Component* c) {
        if (c->_enabledState) targets.emplace_back(c);
        return true;
    });
    for (auto& ref : targets) {
        if (Component* c = ref.Get()) c->OnApplicationQuit();
    }
}

void World::Clear() {
    StructureChanged();
    Data& d = State();
    d.pendingScene.reset();
    // Surviving roots go too, and all trees are disabled before the first OnDestroy call.
    std::vector<std::unique_ptr<Object>> all = std::move(d.survivingRoots);
    for (auto& r : d.sceneRoots) all.push_back(std::move(r));
    d.survivingRoots.clear();
    d.sceneRoots.clear();
    for (auto& root : all) Deactivate(root.get());
    for (auto& root : all) CallOnDestroy(root.get());
    all.clear();
    // The tables are emptied after the objects are freed, which also discards whatever the
    // callbacks queued on the way. The scene listeners are dropped without being called.
    d.updateList.clear();
    d.updateListDirty = false;
    d.pendingStart.clear();
    d.destroyObjects.clear();
    d.destroyComponents.clear();
    d.delayedDestroys.clear();
    d.sceneLoadedListeners.clear();
    d.sceneName.clear();
}

}  // namespace stage
