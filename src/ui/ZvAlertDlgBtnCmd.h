// One button of an alert dialog: its two pictures, the result it gives and where it sits.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class ZvAlertDlgBtnCmd : public lark::Ref {
  public:
    static ZvAlertDlgBtnCmd* create(const std::string& normalFrame,
                                    const std::string& selectedFrame, int tag, lark::Vec2 pos) {
        auto* command = new ZvAlertDlgBtnCmd();
        command->normalFrame = normalFrame;
        command->selectedFrame = selectedFrame;
        command->tag = tag;
        command->pos = pos;
        command->autorelease();
        return command;
    }

    std::string normalFrame;
    std::string selectedFrame;
    int tag = 0;
    lark::Vec2 pos;

  private:
    ZvAlertDlgBtnCmd() = default;
};
