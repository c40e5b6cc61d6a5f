#include "padkit/dataset/PdkBankList.h"

namespace padkit::dataset
{
PdkBankList::PdkBankList()
{
    for (int i = 0; i < numBanks; ++i)
        banks.add (PdkBank::createInstance());
}
} // namespace padkit::dataset
