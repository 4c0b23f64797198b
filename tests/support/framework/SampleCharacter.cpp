/*
 * Runs the Python format writers and returns the files that they emit.
 */
#include "support/framework/SampleCharacter.h"

#include "support/fx/SpriteFiles.h"

NamedBytes SampleCharacterFiles() {
    return RunSpriteFormats(R"(
import missile, sounds, spell
sample_files(character, missile, spell)
emit(spell.SOUND_PATH, sounds.spell())
)");
}
