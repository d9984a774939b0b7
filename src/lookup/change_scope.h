#pragma once

#include "lookup/lookup_panel.h"

namespace lanmo::lookup {

// Announces a change of the controls once, when the outermost operation ends.
class LookupPanel::ChangeScope {
public:
    explicit ChangeScope(LookupPanel& panel) : panel_(panel) { ++panel_.changeDepth_; }
    ~ChangeScope() {
        if (--panel_.changeDepth_ == 0)
            emit panel_.controlsChanged();
    }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    LookupPanel& panel_;
};

} // namespace lanmo::lookup
