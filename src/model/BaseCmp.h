// A placed library component.
#pragma once

#include "model/Element.h"

struct TLibComponent;

class TBaseComponent : public TElement {
public:
    // Takes size and pin counts from the library record at `libID`; all pins unconnected.
    TBaseComponent(int32_t libID, const TLibComponent& rec);
    ~TBaseComponent() override;

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }

private:
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};
