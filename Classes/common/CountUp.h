// A label counting its number up (or down) to the value it ends on.
#pragma once

#include <functional>
#include <string>

#include "engine/actions_interval.h"

namespace zen {
class Label;
}

/// Runs on a label: shows format(n) for n going from `from` to `to` over the duration, ending exactly
/// on format(to). `changed` (may be empty) runs after each new text, e.g. to move what follows it.
class CountUp : public zen::IntervalAction {
  public:
    using Format = std::function<std::string(int)>;
    static CountUp* create(float seconds, int from, int to, Format format,
                           std::function<void()> changed = {});
    /// The label keeps saying its number; a twin over it (rimmed like it) shows `from` while the
    /// label's own text is drawn clear (its icons stay), counts to `to` in `seconds` after `delay`,
    /// then goes and the label shows again. A count started again replaces the one running.
    static void overLabel(zen::Label* label, float delay, float seconds, int from, int to, Format format);
    bool init(float seconds, int from, int to, Format format, std::function<void()> changed);
    void update(float t) override;
    zen::Action* copy() const override;

  private:
    int from = 0, to = 0;
    Format format;
    std::function<void()> changed;
};
