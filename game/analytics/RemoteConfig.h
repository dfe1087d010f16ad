#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/services/AnalyticsService.h"

namespace stage {
template <class T>
class Schema;
}

namespace hog {

// The analytics start-up of the first scene (it survives scene changes): asks the analytics
// service to check its dependencies and, when they are available, lets the game log events.
// Any other answer is logged and this run sends nothing.
class RemoteConfig : public stage::Component {
public:
    static void Describe(stage::Schema<RemoteConfig>& s);

    static inline stage::Ref<RemoteConfig> Instance;
    stage::AnalyticsService::DependencyStatus GetDependencyStatus() const { return dependencyStatus; }

protected:
    void Awake() override;
    void Start() override;

private:
    stage::Routine CheckDependencies();

    stage::AnalyticsService::DependencyStatus dependencyStatus =
        stage::AnalyticsService::DependencyStatus::UNAVAILABLE_OTHER;
};

}  // namespace hog
