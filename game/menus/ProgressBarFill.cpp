/*
 * Runs a progress bar fill as a routine spread over many frames. The bar and spark are held as
 * handles and looked up again after every wait, so either may disappear midway without stopping
 * the rest.
 */
#include "game/menus/ProgressBarFill.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace hog {

namespace {

// Puts the spark at this share of the bar's width.
void PlaceSpark(const stage::Ref<stage::UiImage>& bar, stage::Object& spark, float fill) {
    const stage::UiImage* b = bar.Get();
    const float width = b ? b->GetObject()->GetComponent<stage::RectTransform>()->GetWidth() : 0;
    if (auto* rect = spark.GetComponent<stage::RectTransform>()) rect->SetAnchoredPosition({fill * width, 0});
}

}  // namespace

stage::Routine FillProgressBar(stage::Ref<stage::UiImage> bar, stage::Ref<stage::Object> particle, float from,
                               float to, float seconds) {
    if (stage::UiImage* b = bar.Get()) b->SetFillAmount(from);
    co_await stage::EndOfFrame();
    if (stage::Object* p = particle.Get()) {
        PlaceSpark(bar, *p, from);
        p->SetActive(true);
    }
    // Going from 0.2 to 0.7 in 0.5 seconds, the frame at 0.25 shows 0.45. A duration of zero skips
    // the loop, and with it the division.
    for (float elapsed = 0; elapsed < seconds; elapsed += stage::Time::DeltaTime()) {
        const float fill = stage::Mathf::Lerp(from, to, elapsed / seconds);
        if (stage::UiImage* b = bar.Get()) b->SetFillAmount(fill);
        if (stage::Object* p = particle.Get(); p && bar) PlaceSpark(bar, *p, fill);
        co_await stage::NextFrame();
    }
    // The last pass runs before elapsed reaches seconds, so the exact target is set here.
    if (stage::UiImage* b = bar.Get()) b->SetFillAmount(to);
    co_await stage::Wait(0.1);
    if (stage::Object* p = particle.Get()) p->SetActive(false);
}

}  // namespace hog
