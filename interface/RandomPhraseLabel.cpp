/*
 * Replaces the text of the object's own label with a random phrase when the script starts.
 */
#include "interface/RandomPhraseLabel.h"

#include "platform/base/Error.h"
#include "platform/ui/Text.h"
#include "utilities/EnumerableSugar.h"

namespace vesk {

void RandomPhraseLabel::Start() {
    Text* label = Get<Text>();
    if (!label) throw Error("text wanted to have default font");
    label->text = EnumerableSugar::GetRandomElement(_phrases);
}

} // namespace vesk
