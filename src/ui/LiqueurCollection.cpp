#include "ui/LiqueurCollection.h"

#include "platform/Log.h"

void LiqueurCollection::Start() { instance = this; }
void LiqueurCollection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LiqueurCollection::closeLiqueurCollection() {
    eng::Log::Info("[LiqueurCollection] closeLiqueurCollection (collection not built yet)");
}
void LiqueurCollection::collectionButtonRedDotCheck() {
    eng::Log::Info("[LiqueurCollection] collectionButtonRedDotCheck (collection not built yet)");
}
