/*
 * Factory that hands callers the model as a PdkModelImpl behind its interface.
 */
#include "padkit/dataset/PdkModel.h"

#include "padkit/dataset/PdkModelImpl.h"

namespace padkit::dataset
{
std::unique_ptr<PdkModel> PdkModel::createInstance()
{
    return std::make_unique<PdkModelImpl>();
}
} // namespace padkit::dataset
