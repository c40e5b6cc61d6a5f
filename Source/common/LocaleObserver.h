#pragma once

namespace common
{
/** Implemented by objects that hold translated texts and re-make them when the
    interface language changes. */
class LocaleObserver
{
public:
    virtual ~LocaleObserver() = default;
    virtual void onLanguageChanged() = 0;
};
} // namespace common
