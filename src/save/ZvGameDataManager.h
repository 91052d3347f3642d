// The save store: a typed key-value document kept as the one entry of the password-protected zip
// "gdt.xml" in the writable directory, with "gdtbk.xml" as the backup of an earlier save.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class ZvZipUtility;

class ZvGameDataManager : public lark::Ref {
  public:
    using Clock = std::function<std::time_t()>;

    /// A store over the engine's writable directory, opened at once.
    static ZvGameDataManager* create();
    /// A store over `directory` (ending with '/') that reads the time from `clock`.
    static ZvGameDataManager* create(const std::string& directory, Clock clock);
    ~ZvGameDataManager() override;

    bool hasKey(const char* key) const;
    bool getBoolForKey(const char* key, bool defaultValue) const;
    int getIntegerForKey(const char* key, int defaultValue) const;
    double getDoubleForKey(const char* key, double defaultValue) const;
    float getFloatForKey(const char* key, float defaultValue) const;
    std::string getStringForKey(const char* key, const std::string& defaultValue) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setDoubleForKey(const char* key, double value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    /// Loads gdt.xml, else the backup, else the defaults; false only when both files existed
    /// and neither could be read.
    bool openDataFile();
    /// Rotates the backup when due and writes gdt.xml; false when the archive was not written
    /// (the document in memory stays as it was).
    bool saveDataFile();

    bool createDefaultXMLDoc();
    bool openXMLFile(const std::string& name);
    bool safeOpenDataFile(const std::string& name);
    bool saveXMLFile(const std::string& name);

    /// The printed document, as it goes into the archive.
    std::string printDocument() const;
    const std::string& getDirectory() const { return directory_; }

    static constexpr const char* SAVE_FILE = "gdt.xml";
    static constexpr const char* BACKUP_FILE = "gdtbk.xml";
    /// Where a save file that cannot be read is kept instead of deleting it.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    /// Saves closer together than this many seconds leave the backup as it is.
    static constexpr std::time_t BACKUP_INTERVAL = 10;

  private:
    ZvGameDataManager(std::string directory, Clock clock);
    std::string pathOf(const std::string& name) const { return directory_ + name; }
    const char* valueOf(const char* key) const;
    void setValue(const char* key, const std::string& text);
    void moveAside(const std::string& name) const;
    std::string freeDamagedName(const std::string& name) const;
    void rotateBackupWhenDue();

    std::string directory_;
    Clock clock_;
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    ZvZipUtility* zip_ = nullptr;
    std::time_t lastBackupTime_ = 0;
};
