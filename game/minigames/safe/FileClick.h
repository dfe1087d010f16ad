#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace stage {
class Object;
struct Pointer;
template <class T>
class Schema;
}  // namespace stage

namespace hog {

// The file lying in the open safe: a tap (on release) opens it.
class FileClick : public stage::Component {
public:
    static void Describe(stage::Schema<FileClick>& s);

protected:
    void OnPointerUp(const stage::Pointer& pointer) override;

private:
    // Configuration
    stage::Ref<stage::Object> KateFile;
    stage::Ref<stage::Object> clue;
};

}  // namespace hog
