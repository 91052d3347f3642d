/*
 * Changes a node's position, scale, angle, opacity, colour or progress over time, and combines
 * such actions in order, side by side or in rounds. Starting an action records what it needs from
 * the node, and update maps progress from 0 to 1 onto that, so the start must come first.
 * Composites retain their children. Sequence, Spawn and Repeat turn their own progress back into
 * seconds and drive the children through update, giving a finished child update(1) and then stop;
 * RepeatForever steps its child instead, so the child's own clock decides when a round ends.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace lark {

namespace {

// The target is an int because TintBy can aim outside 0 to 255. The clamp comes before the cast,
// which would otherwise wrap: halfway from 250 to 270 is 260, stored as 255 and not as 4.
uint8_t lerpChannel(uint8_t from, int to, float t) {
    return uint8_t(std::clamp(int(std::lround(float(from) + float(to - int(from)) * t)), 0, 255));
}
}  // namespace

// ---- moves ------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) {
        return;
    }
    // Whatever else moved the node since the last step is kept: moves stack.
    Vec2 current = target_->getPosition();
    // If something else pushed the node 5 to the right since the last step, the start shifts by 5,
    // and so does the point where the move will end.
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + delta_ * t;
    target_->setPosition(next);
    previousPosition_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->endPosition_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is worked out at the start, not in create, so a move inside a sequence sets off
    // from where the previous action left the node.
    delta_ = endPosition_ - target->getPosition();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->height_ = height;
    // A count below one is raised to one, since zero hops would give no arc and a negative count
    // would turn it upside down.
    action->jumps_ = std::max(1, jumps);
    return autoreleased(action);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) {
        return;
    }
    // The fraction is the place within the current hop: with 2 jumps, t 0.75 gives 1.5, which is
    // halfway through the second.
    float frac = std::fmod(t * float(jumps_), 1.0f);
    if (t >= 1.0f) {
        frac = 0.0f;  // land exactly, not at the top of a new hop
    }
    // This parabola is 0 at both ends of a hop and reaches the full height in the middle. With
    // height 50, a fraction of 0.25 gives 37.5.
    float hop = height_ * 4.0f * frac * (1.0f - frac);
    Vec2 current = target_->getPosition();
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + Vec2(delta_.x * t, delta_.y * t + hop);
    target_->setPosition(next);
    previousPosition_ = next;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration);
    action->endPosition_ = position;
    action->height_ = height;
    action->jumps_ = std::max(1, jumps);
    return autoreleased(action);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the distance depends on where the node stands when the jump begins; the hops
    // are added on top of it.
    delta_ = endPosition_ - target->getPosition();
}

// ---- scale and rotation -----------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_) {
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->endX_ = factorX;
    action->endY_ = factorY;
    return autoreleased(action);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here endX_ and endY_ hold factors, not final scales. A node at scale 2 with factor 1.5 gets
    // a delta of 1 and ends at 3.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->endAngle_ = degrees;
    return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = endAngle_ - startAngle_;
    // Take the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node turns forward to 370, the same direction as 10. One correction is enough for a
    // requested angle between -180 and 180.
    if (delta_ > 180.0f) {
        delta_ -= 360.0f;
    }
    if (delta_ < -180.0f) {
        delta_ += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (target_) {
        target_->setRotation(startAngle_ + delta_ * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = degrees;
    return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not folded into one turn here, so a delta of 720 really spins the node twice.
    startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) {
        target_->setRotation(startAngle_ + delta_ * t);
    }
}

// ---- opacity and colour -----------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration);
    action->toOpacity_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) {
        target_->setOpacity(lerpChannel(fromOpacity_, toOpacity_, t));
    }
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration);
    // Just the end is fixed. The fade begins at the node's opacity at the start, so a node that
    // should fade in from nothing must be set to 0 beforehand.
    action->toOpacity_ = 255;
    return autoreleased(action);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration);
    action->toOpacity_ = 0;
    return autoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->to_ = {red, green, blue};
    return autoreleased(action);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor({lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t),
                           lerpChannel(from_.b, to_.b, t)});
    }
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->deltaR_ = deltaRed;
    action->deltaG_ = deltaGreen;
    action->deltaB_ = deltaBlue;
    return autoreleased(action);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (target_) {
        // The sum is an int and may leave the byte range. Red 200 with a delta of 100 aims at 300,
        // so the channel reaches 255 at about t 0.55 and stays there.
        target_->setColor({lerpChannel(from_.r, from_.r + deltaR_, t),
                           lerpChannel(from_.g, from_.g + deltaG_, t),
                           lerpChannel(from_.b, from_.b + deltaB_, t)});
    }
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

// ---- composites -------------------------------------------------------------------------

namespace {
// Null entries are dropped, so the composites can use their children without checking. Each
// reference taken here is given back by releaseAll in the composite's destructor.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            action->retain();
            kept.push_back(action);
        }
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}
}  // namespace

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->actions_ = retainAll(actions);
    double start = 0.0;
    for (FiniteTimeAction* action : sequence->actions_) {
        // Start times are running sums in the same order as the kept actions. Durations 1, 0 and 2
        // give starts 0, 1 and 1, and a total of 3.
        sequence->startTimes_.push_back(start);
        start += double(action->getDuration());
    }
    sequence->initWithDuration(float(start));
    return autoreleased(sequence);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. Each one starts in update when its turn comes, so it reads the
    // node as the earlier children left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Finished children were already stopped in update and later ones have not started, so at most
    // the current one needs stopping.
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = double(t) * double(duration_);
    // The target is checked on every pass because a child, a callback for instance, may stop this
    // sequence and so clear it.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = startTimes_[current_];
        double length = double(action->getDuration());
        // One long frame can finish several children. With durations 1, 0 and 2, a jump to 1.5
        // seconds completes the first two and gives the third 0.25. At t 1 everything left is
        // completed whatever the rounding, and a zero-length child ends here before the division
        // below.
        if (t >= 1.0f || now + kActionTimeSlack >= start + length) {
            // Finish this one and hand the rest of the time to the next.
            ++current_;
            // The bookkeeping is done before the child runs, so a stop of the sequence from inside
            // the child's update does not stop that child as well.
            currentStarted_ = false;
            action->update(1.0f);
            action->stop();
            continue;
        }
        // The time slack can start a child slightly before its start time, which would make the
        // progress negative.
        action->update(float(std::max(0.0, (now - start) / length)));
        break;
    }
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->actions_ = retainAll(actions);
    float longest = 0.0f;
    for (FiniteTimeAction* action : spawn->actions_) {
        // The spawn lasts as long as its longest child; shorter ones finish early and are marked
        // in finished_.
        longest = std::max(longest, action->getDuration());
    }
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished child has already had its stop in update.
        if (!finished_[i]) {
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = double(t) * double(duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) {
            continue;
        }
        double length = double(actions_[i]->getDuration());
        // With children of 1 and 3 seconds, t 0.5 means 1.5 seconds: the first is completed and
        // the second gets 0.5. A zero-length child is completed on the first update, so the
        // division below never sees it.
        if (t >= 1.0f || now + kActionTimeSlack >= length) {
            // Marked before the child runs, so that a stop called from within its update skips it.
            finished_[i] = true;
            actions_[i]->update(1.0f);
            actions_[i]->stop();
        } else {
            actions_[i]->update(float(now / length));
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    // The action must not be null. The destructor gives this reference back.
    action->retain();
    repeat->times_ = times;
    repeat->initWithDuration(action->getDuration() * float(times));
    return autoreleased(repeat);
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // The inner action is started afresh in update for each round, so a MoveBy goes on from where
    // the last round ended.
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        inner_->stop();
    }
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double now = double(t) * double(duration_);
    double length = double(inner_->getDuration());
    while (target_ && completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target_);
            innerStarted_ = true;
        }
        double loopStart = double(completed_) * length;
        // With 4 rounds of 0.5 seconds, t 0.6 means 1.2 seconds: two rounds are completed and the
        // third gets 0.4. As in Sequence, the counters change before the inner action runs.
        if (t >= 1.0f || now + kActionTimeSlack >= loopStart + length) {
            ++completed_;
            innerStarted_ = false;
            inner_->update(1.0f);
            inner_->stop();
            continue;
        }
        inner_->update(float(std::max(0.0, (now - loopStart) / length)));
        break;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    action->retain();
    // No total duration is set, because the rounds are timed by the inner action's own clock.
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // The inner step may have stopped this action, and without a target there is nothing to
    // restart on.
    if (!target_ || !inner_->isDone()) {
        return;
    }
    // Start the next round with the time the last one overran, so the rhythm never drifts.
    double overrun = std::max(0.0, inner_->getElapsed() - double(inner_->getDuration()));
    inner_->stop();
    // Restarting resets the inner clock, which is why the overrun is read beforehand. A 0.5 second
    // round that reaches 0.53 hands 0.03 to the next one.
    inner_->startWithTarget(target_);
    if (inner_->getDuration() > 0.0f && overrun > 0.0) {
        // At most one new round begins per step. If the overrun is longer than a round, the inner
        // clock keeps the excess and the next step carries it on.
        inner_->step(float(overrun));
    }
}

// ---- progress ---------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration);
    action->from_ = fromPercentage;
    action->to_ = toPercentage;
    return autoreleased(action);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With fromCurrent_ set, the start value is replaced by what the target shows now. A target
    // that is not Progressable is left alone, here and in update.
    if (auto* progress = dynamic_cast<Progressable*>(target); progress && fromCurrent_) {
        from_ = progress->getPercentage();
    }
}

void ProgressFromTo::update(float t) {
    // The cast of a null target also gives null, so this covers a stopped action.
    if (auto* progress = dynamic_cast<Progressable*>(target_)) {
        progress->setPercentage(from_ + (to_ - from_) * t);
    }
}

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration);
    action->to_ = toPercentage;
    // This makes startWithTarget fill in from_, which is not set here.
    action->fromCurrent_ = true;
    return autoreleased(action);
}

}  // namespace lark
