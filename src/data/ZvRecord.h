// The factory every catalog record shares: a new record, handed to the autorelease pool.
#pragma once

#include "engine/base/Ref.h"

template <typename Record>
class ZvRecord : public lark::Ref {
  public:
    static Record* create() {
        auto* record = new Record();
        record->autorelease();
        return record;
    }
};
