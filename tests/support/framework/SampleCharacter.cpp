#include "support/framework/SampleCharacter.h"

#include "support/fx/SpriteFiles.h"

NamedBytes SampleCharacterFiles() {
    return RunSpriteFormats(R"(
import missile, sounds, spell
def into_emit(root, path, data):
    emit(path, data)
for module in (character, missile, spell):
    module.write = into_emit
    module.write_all(None)
emit(spell.SOUND_PATH, sounds.spell())
)");
}
