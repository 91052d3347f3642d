// The JNI types of the host bridge. With a JDK (or on the phone) they are the real ones; without,
// opaque stand-ins of the same shape keep the exported entry points' signatures intact.
#pragma once

#ifdef LARK_WITH_JNI
#include <jni.h>
#else
struct JNIEnv_;
using JNIEnv = JNIEnv_;
struct JavaVM_;
using JavaVM = JavaVM_;
class _jobject {};
class _jclass : public _jobject {};
class _jstring : public _jobject {};
using jobject = _jobject*;
using jclass = _jclass*;
using jstring = _jstring*;
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#endif
