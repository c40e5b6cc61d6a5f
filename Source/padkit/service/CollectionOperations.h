#pragma once

#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** The bank collection: saving banks of the device set into it, ordering,
    deleting and renaming its entries. One part of PadkitService. */
class CollectionOperations : public virtual ServiceContext
{
public:
    CollectionOperations() = default;

    bool addToCollection (const int& bankIdx, const int& collectionIdx, const juce::String& name);
    bool sortCollection (const int& fromIdx, const int& toIdx);
    bool deleteFromCollection (const int& collectionIdx);
    bool changeNameOnCollection (const int& collectionIdx, const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE (CollectionOperations)
};
} // namespace padkit::service
