/*
 * Factory that hides PdkBankImpl behind the PdkBank interface.
 */
#include "padkit/dataset/PdkBank.h"

#include "padkit/dataset/PdkBankImpl.h"

namespace padkit::dataset
{
PdkBank::Ptr PdkBank::createInstance()
{
    return new PdkBankImpl();
}
} // namespace padkit::dataset
