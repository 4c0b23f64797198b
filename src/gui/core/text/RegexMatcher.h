#pragma once

#include <memory>

#include "gui/core/text/String.h"

struct pcre2_real_code_8;

namespace Gui {

/// Checks the texts of an edit box against its validation pattern.
class RegexMatcher {
public:
    virtual ~RegexMatcher() = default;

    /// Throws InvalidRequestException for a bad pattern, which leaves the matcher without one.
    virtual void setRegexString(const String& pattern) = 0;
    virtual const String& getRegexString() const = 0;
    /// Whether the first match covers the whole text. Throws InvalidRequestException without a pattern, and when
    /// the matching itself fails.
    virtual bool matchRegex(const String& text) const = 0;
};

class PCRERegexMatcher : public RegexMatcher {
public:
    void setRegexString(const String& pattern) override;
    const String& getRegexString() const override { return mPattern; }
    bool matchRegex(const String& text) const override;

private:
    struct FreeCode {
        void operator()(pcre2_real_code_8* code) const;
    };

    String mPattern;
    std::unique_ptr<pcre2_real_code_8, FreeCode> mCode;
};

}  // namespace Gui
