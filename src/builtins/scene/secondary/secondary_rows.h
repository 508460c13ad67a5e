#pragma once

// How the secondary-scene rows find their record: a number outside 0 .. 8191 and an empty slot give
// null; the rows that use the scene also need one in the record.

#include "scene/secondary/secondary_scene.h"

#include <cstdint>

inline SecondaryScene* secondaryRecordAt(int32_t scn) { return secondarySceneAt(scn); }

inline SecondaryScene* secondarySceneRecordAt(int32_t scn) {
    SecondaryScene* r = secondarySceneAt(scn);
    return r != nullptr && r->scene != nullptr ? r : nullptr;
}

// The record's stores selected for as long as it lives; the main scene's again on every way out.
class SecondaryStoresSelected {
public:
    explicit SecondaryStoresSelected(SecondaryScene* record) { secondarySceneSelectStores(record); }
    ~SecondaryStoresSelected() { mainSceneStoresSelect(); }
    SecondaryStoresSelected(const SecondaryStoresSelected&) = delete;
    SecondaryStoresSelected& operator=(const SecondaryStoresSelected&) = delete;
};
