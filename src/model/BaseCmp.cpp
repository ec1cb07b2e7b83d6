/*
 * Sizes a placed component from its library record and gives it a tracing node that it owns and
 * deletes itself.
 */
#include "model/BaseCmp.h"

#include "library/LibComponent.h"

TBaseComponent::TBaseComponent(int32_t libID, const TLibComponent& rec) {
    FLibID = libID;
    FWidth = rec.CompBodyBmp.Width();
    FHeight = rec.CompBodyBmp.Height();
    FInput.assign(rec.InputPosArray.size(), nullptr);
    FOutput.assign(rec.OutputPosArray.size(), nullptr);
    FMainNode = new TLinkNode;
}

TBaseComponent::~TBaseComponent() {
    delete FMainNode;
}
