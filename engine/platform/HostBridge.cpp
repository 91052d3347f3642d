/*
 * Routes calls named by class, method and signature to the installed host, and implements two
 * kinds of host. callStatic asks hasStaticMethod first and goes on to callStaticMethod only on a
 * yes, so a missing method gives nullopt while a method that returns nothing gives an empty
 * HostValue. RegisteredHost searches a list of functions; JniHost looks up class and method
 * through JNI in both steps. One mutex covers both the swap of hosts and the whole of a call.
 */
#include "engine/platform/HostBridge.h"

namespace lark {

HostBridge& HostBridge::getInstance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::setHost(std::unique_ptr<Host> host) {
    // Holds the old host until the lock is released, so a host destructor that uses the bridge
    // doesn't block on the mutex.
    std::unique_ptr<Host> previous;
    {
        std::lock_guard lock(mutex_);
        previous = std::move(host_);
        host_ = std::move(host);
    }
}

std::optional<HostValue> HostBridge::callStatic(const std::string& className,
                                                const std::string& name,
                                                const std::string& signature,
                                                const std::vector<HostValue>& args) {
    // Held until the host method returns: setHost can't destroy the host in mid-call, and calls
    // from several threads run one by one. The mutex isn't recursive, so a host method must not
    // call callStatic or setHost itself.
    std::lock_guard lock(mutex_);
    if (!host_ || !host_->hasStaticMethod(className, name, signature)) {
        return std::nullopt;
    }
    return host_->callStaticMethod(className, name, signature, args);
}

std::string HostBridge::toUtf8(JNIEnv* env, jstring text) {
    if (!text) {
        return "";
    }
#ifdef LARK_WITH_JNI
    if (env) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // Copied before the release below, after which the characters are no longer valid.
        std::string result = chars ? chars : "";
        if (chars) {
            env->ReleaseStringUTFChars(text, chars);
        }
        return result;
    }
#else
    (void)env;
#endif
    return reinterpret_cast<const char*>(text);
}

jstring HostBridge::desktopString(const std::string& text) {
    // Nothing is copied: the result points into the caller's string and holds only while that
    // string lives unchanged.
    return reinterpret_cast<jstring>(const_cast<char*>(text.c_str()));
}

std::string RegisteredHost::keyOf(const std::string& className, const std::string& name,
                                  const std::string& signature) {
    // Class "a/B", name "run" and signature "(I)V" give "a/B.run(I)V", so overloads get separate
    // keys.
    return className + "." + name + signature;
}

void RegisteredHost::addStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature, Method method) {
    // Adding a key twice doesn't replace the first entry: searches run from the front, so the
    // earlier method keeps answering.
    methods_.push_back({keyOf(className, name, signature), std::move(method)});
}

bool RegisteredHost::hasStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature) {
    std::string key = keyOf(className, name, signature);
    for (const Entry& entry : methods_) {
        if (entry.key == key) {
            return true;
        }
    }
    return false;
}

HostValue RegisteredHost::callStaticMethod(const std::string& className, const std::string& name,
                                           const std::string& signature,
                                           const std::vector<HostValue>& args) {
    std::string key = keyOf(className, name, signature);
    for (const Entry& entry : methods_) {
        if (entry.key == key) {
            return entry.method(args);
        }
    }
    return {};
}

#ifdef LARK_WITH_JNI

namespace {

// A failed lookup leaves a pending Java exception that would poison the next call.
bool clearedException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return true;
    }
    return false;
}

}  // namespace

// A thread the bridge attached to the VM is detached when it ends: the VM would otherwise keep
// a dead thread's Java side for ever (and wait for it when it shuts down).
class AttachedThread {
  public:
    void attachedTo(JavaVM* vm) { vm_ = vm; }
    ~AttachedThread() {
        if (vm_) {
            vm_->DetachCurrentThread();
        }
    }

  private:
    JavaVM* vm_ = nullptr;
};

JNIEnv* JniHost::environment() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        return env;
    }
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        return nullptr;
    }
    // Reached only by a thread attached just above. A thread the VM already knew returned earlier,
    // so it is never detached here; later calls on this thread take that early return too.
    thread_local AttachedThread attached;
    attached.attachedTo(vm_);
    return env;
}

bool JniHost::hasStaticMethod(const std::string& className, const std::string& name,
                              const std::string& signature) {
    JNIEnv* env = environment();
    if (!env) {
        return false;
    }
    jclass type = env->FindClass(className.c_str());
    if (!type) {
        clearedException(env);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(type, name.c_str(), signature.c_str());
    bool found = method && !clearedException(env);
    env->DeleteLocalRef(type);
    return found;
}

HostValue JniHost::callStaticMethod(const std::string& className, const std::string& name,
                                    const std::string& signature,
                                    const std::vector<HostValue>& args) {
    JNIEnv* env = environment();
    if (!env) {
        return {};
    }
    jclass type = env->FindClass(className.c_str());
    jmethodID method =
        type ? env->GetStaticMethodID(type, name.c_str(), signature.c_str()) : nullptr;
    if (!method) {
        clearedException(env);
        if (type) {
            env->DeleteLocalRef(type);  // found the class but not the method
        }
        return {};
    }
    // The values start zeroed, so an empty HostValue is passed as zero or null.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const int* number = std::get_if<int>(&args[i])) {
            values[i].i = *number;
        } else if (const std::string* text = std::get_if<std::string>(&args[i])) {
            values[i].l = env->NewStringUTF(text->c_str());
            locals.push_back(values[i].l);
        }
    }
    HostValue result;
    // The first letter after the closing bracket is the return type: "(I)V" gives 'V', which takes
    // the void call below.
    char returns = signature.substr(signature.find(')') + 1).front();
    if (returns == 'I') {
        result = static_cast<int>(env->CallStaticIntMethodA(type, method, values.data()));
    } else if (returns == 'L') {
        auto text = static_cast<jstring>(env->CallStaticObjectMethodA(type, method, values.data()));
        // The object is read as a Java string, so a signature returning 'L' must name the String
        // class.
        result = HostBridge::toUtf8(env, text);
        env->DeleteLocalRef(text);
    } else {
        env->CallStaticVoidMethodA(type, method, values.data());
    }
    clearedException(env);
    // A native thread attached by the bridge has no Java frame to return to, so these references
    // would pile up until it detaches.
    for (jobject local : locals) {
        env->DeleteLocalRef(local);
    }
    env->DeleteLocalRef(type);
    return result;
}

#endif

}  // namespace lark
