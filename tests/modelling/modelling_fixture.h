#pragma once

#include <memory>
#include "modelling/metaball_field.h"

// A constructed field on the heap (the record holds both 4096-entry source lists).
inline std::unique_ptr<MetaballField> newField() {
    auto field = std::make_unique<MetaballField>();
    metaballsConstruct(field.get());
    return field;
}
