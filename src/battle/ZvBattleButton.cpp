/*
 * Builds a Button that keeps its touches to itself and passes the button to the caller's callback
 * when a touch arrives as ENDED; the other touch events are ignored.
 */
#include "battle/ZvBattleButton.h"

lark::Button* ZvBattleButton::create(const std::string& normal, const std::string& pressed,
                                     std::function<void(lark::Ref*)> onClick) {
    lark::Button* button = lark::Button::create(normal, pressed);
    button->setTouchEnabled(true);
    button->setSwallowTouches(true);
    button->addTouchEventListener(
        [onClick = std::move(onClick)](lark::Ref* sender, lark::Widget::TouchEventType type) {
            if (type == lark::Widget::TouchEventType::ENDED) {
                onClick(sender);
            }
        });
    return button;
}
