#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The phone book beside the phone: a spread of pages, one shown at a time. A press on its right
// half turns to the next page, on its left half back; the page folds over its spine and the
// phone is told, which plays the page sound.
class PhoneBook : public stage::Component {
public:
    static void Describe(stage::Schema<PhoneBook>& s);

    static constexpr float TURN_SECONDS = 0.3f;

    void TurnPage(int step);
    int GetCurrentPage() const { return _current; }
    bool IsTurning() const;

protected:
    void Start() override;
    void OnPointerDown(const stage::Pointer& pointer) override;

private:
    stage::Routine Turn(int next);
    void ShowOnly(int page);

    // Configuration
    std::vector<stage::Ref<stage::Object>> pages;

    // Run-time state
    int _current = 0;
    stage::RoutineHandle _turn;
};

}  // namespace hog
