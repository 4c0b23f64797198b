#pragma once

#include "fx/attack/MAttackEventDescData.h"
#include "support/scene/FormatFiles.h"

/// The data in the bytes of an attack-effect file, read as the library reads files.
Fennibar::MAttackEffectDataPtr ReadAttackEffect(const Bytes& file);
/// The bytes of the data's file as the library writes it.
Bytes WriteAttackEffect(Fennibar::MAttackEffectDataPtr data);
/// One attack-event descriptor read from its bytes; throws when bytes are left over.
Fennibar::MAttackEventDescData ReadAttackEvent(const Bytes& bytes);
Bytes WriteAttackEvent(Fennibar::MAttackEventDescData descriptor);
/// Runs a script of the Python attack-effect writer (formats.attack is imported whole) and answers what it emitted.
NamedBytes RunAttackFormats(const std::string& script, const NamedBytes& inputs = {});
