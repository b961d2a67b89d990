#pragma once
// The bitmap store as the image source of sprites and renderers.
#include "graphics/GBitmapStore.h"
#include "graphics/GSprite.h"

class GStoreBitmaps : public GSpriteBitmaps {
public:
    explicit GStoreBitmaps(const GBitmapStore* store = nullptr) : store(store) {}
    GImage* GetBitmap(int index) const override { return store ? store->GetBitmap(index) : nullptr; }

    const GBitmapStore* store;
};
