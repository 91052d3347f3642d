// Wraps the device and writes every input event it reports, with its frame number, to a
// record file ("--record FILE").
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "engine/app/ForwardingBackend.h"

namespace lark {

class RecordingBackend : public ForwardingBackend {
  public:
    RecordingBackend(std::unique_ptr<Backend> device, const std::string& path);
    bool isOpen() const { return out_.is_open() && out_.good(); }

    bool pollEvent(InputEvent& event) override;

  private:
    std::ofstream out_;
};

}  // namespace lark
