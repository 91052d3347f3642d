// What a node offers to be driven by progress actions: a percentage from 0 to 100.
#pragma once

namespace lark {

/// What progress actions drive (the progress timer): a percentage from 0 to 100.
class Progressable {
  public:
    virtual ~Progressable() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace lark
