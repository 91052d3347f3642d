// The bridge to the application that hosts the game: calls a host's static methods by class,
// name and signature. On the phone the host is the Java activity (through JNI); on the desktop a
// host made of registered functions answers the same calls.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/HostJni.h"

namespace lark {

/// One argument or result of a host call: nothing, an integer or a text.
using HostValue = std::variant<std::monostate, int, std::string>;

class HostBridge {
  public:
    class Host {
      public:
        virtual ~Host() = default;
        /// True when the host has this static method with exactly this signature.
        virtual bool hasStaticMethod(const std::string& className, const std::string& name,
                                     const std::string& signature) = 0;
        virtual HostValue callStaticMethod(const std::string& className, const std::string& name,
                                           const std::string& signature,
                                           const std::vector<HostValue>& args) = 0;
    };

    static HostBridge& getInstance();

    void setHost(std::unique_ptr<Host> host);
    Host* getHost() const { return host_.get(); }

    /// Calls the method when the host has it; nullopt when there is no host or no such method.
    std::optional<HostValue> callStatic(const std::string& className, const std::string& name,
                                        const std::string& signature,
                                        const std::vector<HostValue>& args = {});

    /// The text of a host string. With no Java environment (the desktop host) the string is a
    /// zero-terminated UTF-8 text made by `desktopString`.
    static std::string toUtf8(JNIEnv* env, jstring text);
    static jstring desktopString(const std::string& text);

  private:
    std::mutex mutex_;
    std::unique_ptr<Host> host_;
};

/// A host made of registered functions, one per static method.
class RegisteredHost : public HostBridge::Host {
  public:
    using Method = std::function<HostValue(const std::vector<HostValue>&)>;

    void addStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature, Method method);
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    HostValue callStaticMethod(const std::string& className, const std::string& name,
                               const std::string& signature,
                               const std::vector<HostValue>& args) override;

  private:
    struct Entry {
        std::string key;
        Method method;
    };
    static std::string keyOf(const std::string& className, const std::string& name,
                             const std::string& signature);
    std::vector<Entry> methods_;
};

#ifdef LARK_WITH_JNI
/// The Java host: static methods resolved with JNI on the calling thread's environment.
class JniHost : public HostBridge::Host {
  public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    HostValue callStaticMethod(const std::string& className, const std::string& name,
                               const std::string& signature,
                               const std::vector<HostValue>& args) override;

  private:
    JNIEnv* environment() const;
    JavaVM* vm_;
};
#endif

}  // namespace lark
