#include "save/ZvGameDataManager.h"

#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "net/ZvZipUtility.h"
#include "save/DateTime.h"
#include "save/ZvDurableFile.h"

namespace {

// The password is a setting of the build, never written to the log.
const char* const SAVE_PASSWORD = MEADOW_SAVE_PASSWORD;
// The archive is written here first, so gdt.xml is always a whole save, old or new.
const char* const TEMPORARY_SUFFIX = ".tmp";

std::string formatDouble(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

ZvGameDataManager* ZvGameDataManager::create() {
    return create(lark::FileUtils::getInstance()->getWritablePath(),
                  [] { return DateTime().getTime(); });
}

ZvGameDataManager* ZvGameDataManager::create(const std::string& directory, Clock clock) {
    auto* store = new ZvGameDataManager(directory, std::move(clock));
    store->openDataFile();
    store->autorelease();
    return store;
}

ZvGameDataManager::ZvGameDataManager(std::string directory, Clock clock)
    : directory_(std::move(directory)), clock_(std::move(clock)), zip_(ZvZipUtility::create()) {
    zip_->retain();
    lastBackupTime_ = clock_();
    createDefaultXMLDoc();
}

ZvGameDataManager::~ZvGameDataManager() {
    saveDataFile();
    zip_->release();
}

const char* ZvGameDataManager::valueOf(const char* key) const {
    if (!key || !document_ || !document_->RootElement()) {
        return nullptr;
    }
    const tinyxml2::XMLElement* element = document_->RootElement()->FirstChildElement(key);
    if (!element || !element->FirstChild() || !element->FirstChild()->ToText()) {
        return nullptr;  // no value, or markup the game never writes where a value belongs
    }
    return element->FirstChild()->Value();
}

bool ZvGameDataManager::hasKey(const char* key) const {
    return valueOf(key) != nullptr;
}

bool ZvGameDataManager::getBoolForKey(const char* key, bool defaultValue) const {
    const char* text = valueOf(key);
    return text ? std::string(text) == "true" : defaultValue;
}

int ZvGameDataManager::getIntegerForKey(const char* key, int defaultValue) const {
    const char* text = valueOf(key);
    // Beyond the range of an int the text reads as the nearest int.
    return text ? static_cast<int>(
                      std::clamp<long long>(std::strtoll(text, nullptr, 10), INT_MIN, INT_MAX))
                : defaultValue;
}

double ZvGameDataManager::getDoubleForKey(const char* key, double defaultValue) const {
    const char* text = valueOf(key);
    return text ? std::strtod(text, nullptr) : defaultValue;
}

float ZvGameDataManager::getFloatForKey(const char* key, float defaultValue) const {
    // Narrowed only within the range of a float: a larger double cannot be converted.
    double value = getDoubleForKey(key, defaultValue);
    return std::isnan(value)
               ? 0.0f
               : static_cast<float>(std::clamp<double>(value, -std::numeric_limits<float>::max(),
                                                       std::numeric_limits<float>::max()));
}

std::string ZvGameDataManager::getStringForKey(const char* key,
                                               const std::string& defaultValue) const {
    const char* text = valueOf(key);
    return text ? std::string(text) : defaultValue;
}

void ZvGameDataManager::setValue(const char* key, const std::string& text) {
    if (!key || !document_ || !document_->RootElement()) {
        return;
    }
    tinyxml2::XMLElement* root = document_->RootElement();
    tinyxml2::XMLElement* element = root->FirstChildElement(key);
    if (!element) {
        element = root->InsertNewChildElement(key);
    }
    if (element->FirstChild() && element->FirstChild()->ToText() &&
        element->FirstChild() == element->LastChild()) {
        element->FirstChild()->SetValue(text.c_str());
        return;
    }
    // Anything else under the key (a child element above all, whose name the value would
    // become, making the next launch unable to read the file) gives way to the value alone.
    element->DeleteChildren();
    element->InsertNewText(text.c_str());
}

void ZvGameDataManager::setBoolForKey(const char* key, bool value) {
    setValue(key, value ? "true" : "false");
}

void ZvGameDataManager::setIntegerForKey(const char* key, int value) {
    setValue(key, std::to_string(value));
}

void ZvGameDataManager::setDoubleForKey(const char* key, double value) {
    setValue(key, formatDouble(value));
}

void ZvGameDataManager::setFloatForKey(const char* key, float value) {
    setDoubleForKey(key, value);
}

void ZvGameDataManager::setStringForKey(const char* key, const std::string& value) {
    setValue(key, value);
}

bool ZvGameDataManager::createDefaultXMLDoc() {
    document_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    document_->InsertEndChild(document_->NewDeclaration("1.0"));
    document_->InsertEndChild(document_->NewElement("ROOT"));
    return true;
}

bool ZvGameDataManager::openXMLFile(const std::string& name) {
    std::string path = pathOf(name);
    if (!ZvDurableFile::exists(path)) {
        return false;
    }
    document_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!zip_->unzipOpenFile(path.c_str(), SAVE_PASSWORD)) {
        zip_->unzipCloseFile();
        return false;
    }
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (zip_->unzipFileToMemory(&data, &length)) {
        document_->Parse(reinterpret_cast<const char*>(data), length);
        std::free(data);
    }
    zip_->unzipCloseFile();
    return document_->RootElement() != nullptr;
}

bool ZvGameDataManager::safeOpenDataFile(const std::string& name) {
    if (openXMLFile(name)) {
        return true;
    }
    if (!ZvDurableFile::exists(pathOf(name))) {
        return createDefaultXMLDoc();
    }
    return false;
}

std::string ZvGameDataManager::freeDamagedName(const std::string& name) const {
    // An earlier damaged file is never overwritten: the next gets a number of its own. So
    // does anything else that holds the name, or the rename would fail and lose the file.
    std::string candidate = name + DAMAGED_SUFFIX;
    for (int n = 2; ZvDurableFile::isTaken(pathOf(candidate)); ++n) {
        candidate = name + DAMAGED_SUFFIX + "." + std::to_string(n);
    }
    return candidate;
}

void ZvGameDataManager::moveAside(const std::string& name) const {
    std::string path = pathOf(name);
    if (!ZvDurableFile::exists(path)) {
        return;
    }
    std::string keptAs = freeDamagedName(name);
    if (!ZvDurableFile::replace(path, pathOf(keptAs))) {
        ZvDurableFile::remove(path);
        lark::log("save file %s could not be read nor kept", name.c_str());
        return;
    }
    lark::log("save file %s could not be read; kept as %s", name.c_str(), keptAs.c_str());
}

bool ZvGameDataManager::openDataFile() {
    if (safeOpenDataFile(SAVE_FILE)) {
        return true;
    }
    // A damaged save is kept beside the others rather than deleted, so it can still be rescued.
    moveAside(SAVE_FILE);
    if (safeOpenDataFile(BACKUP_FILE)) {
        return true;
    }
    moveAside(BACKUP_FILE);
    createDefaultXMLDoc();
    return false;
}

void ZvGameDataManager::rotateBackupWhenDue() {
    std::time_t now = clock_();
    if (now - lastBackupTime_ <= BACKUP_INTERVAL) {
        return;
    }
    if (ZvDurableFile::exists(pathOf(SAVE_FILE)) &&
        !ZvDurableFile::copy(pathOf(SAVE_FILE), pathOf(BACKUP_FILE))) {
        lark::log("backup %s could not be written", BACKUP_FILE);
        return;  // the clock stays: the next save tries the backup again
    }
    lastBackupTime_ = now;
}

bool ZvGameDataManager::saveDataFile() {
    rotateBackupWhenDue();
    return saveXMLFile(SAVE_FILE);
}

std::string ZvGameDataManager::printDocument() const {
    tinyxml2::XMLPrinter printer;
    document_->Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool ZvGameDataManager::saveXMLFile(const std::string& name) {
    std::string text = printDocument();
    std::string target = pathOf(name);
    std::string temporary = target + TEMPORARY_SUFFIX;
    const int file = ZvDurableFile::createFresh(temporary);
    bool written = zip_->createZipFile(file, SAVE_PASSWORD);
    written = written && zip_->addFileToZipWithMemory(text.data(), text.size(), name.c_str());
    written = zip_->closeZipFile() && written;
    written = written && ::fsync(file) == 0;
    if (file >= 0) {
        written = ::close(file) == 0 && written;
    }
    if (!written || !ZvDurableFile::replace(temporary, target)) {
        ZvDurableFile::remove(temporary);
        lark::log("save file %s could not be written", name.c_str());
        return false;
    }
    return true;
}
