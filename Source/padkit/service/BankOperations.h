#pragma once

#include "padkit/service/ServiceContext.h"

namespace padkit::service
{
/** The banks of the device set: loading one from the collection, the
    favourite, selection, swapping, deleting, copy and paste, renaming.
    One part of PadkitService. */
class BankOperations : public virtual ServiceContext
{
public:
    BankOperations() = default;

    bool assignBank (const int& collectionIdx, const int& bankIdx, const juce::String& name);
    bool setFavoriteBank (const int& bankIdx);
    bool selectBank (const int& bankIdx);
    bool swapBank (const int& fromIdx, const int& toIdx);
    bool deleteBank (const int& bankIdx);
    bool copyBank (const int& bankIdx);
    bool pasteBank (const int& bankIdx, const juce::String& name);
    bool changeBankName (const int& bankIdx, const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE (BankOperations)
};
} // namespace padkit::service
