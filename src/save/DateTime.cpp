/*
 * Keeps a moment in two forms; the constructors and update() all go through setTime, so seconds
 * and local fields agree.
 */
#include "save/DateTime.h"

DateTime::DateTime() {
    update();
}

DateTime::DateTime(const std::tm& brokenDown) {
    // mktime rewrites the structure it is given, hence the copy of the const argument.
    std::tm normalised = brokenDown;
    setTime(std::mktime(&normalised));
}

DateTime::DateTime(std::time_t when) {
    setTime(when);
}

void DateTime::update() {
    setTime(std::time(nullptr));
}

void DateTime::setTime(std::time_t when) {
    when_ = when;
    localtime_r(&when_, &local_);
}
