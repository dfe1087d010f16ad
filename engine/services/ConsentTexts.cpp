/*
 * Ties the strings of a consent text asset to their field names in the schema and registers the
 * type as "ConsentTexts".
 */
#include "engine/services/ConsentTexts.h"

#include "engine/assets/Schema.h"

namespace stage {

void ConsentTexts::Describe(Schema<ConsentTexts>& s) {
    s.Field("title", &ConsentTexts::title);
    s.Field("body", &ConsentTexts::body);
    s.Field("termsLink", &ConsentTexts::termsLink);
    s.Field("privacyLink", &ConsentTexts::privacyLink);
    s.Field("accept", &ConsentTexts::accept);
}

}  // namespace stage

STAGE_REGISTER_TYPE(stage::ConsentTexts, "ConsentTexts")
