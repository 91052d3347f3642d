#include "engine/app/RecordingBackend.h"

#include "engine/app/InputRecording.h"
#include "engine/scene/Director.h"

namespace lark {

RecordingBackend::RecordingBackend(std::unique_ptr<Backend> device, const std::string& path)
    : ForwardingBackend(std::move(device)), out_(path, std::ios::trunc) {
    out_ << InputRecording::HEADER << "\n"
         << InputRecording::formatFrameSizeLine(getDevice().getFrameSize()) << "\n";
    out_.flush();
}

bool RecordingBackend::pollEvent(InputEvent& event) {
    if (!getDevice().pollEvent(event)) {
        return false;
    }
    // Flushed per event so a run that crashes still leaves its input behind.
    out_ << InputRecording::formatLine({Director::getInstance()->getTotalFrames(), event}) << "\n";
    out_.flush();
    return true;
}

}  // namespace lark
