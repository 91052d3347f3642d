/*
 * Turns hand-written key=value lines into a map and chooses the leaderboard address from three
 * sources. leaderboardUrl tests the option and then the file's value with isServiceUrl; the file
 * is opened only when the option fails that test. Nothing is cached, so an edited file counts from
 * the next call on.
 */
#include "platform/ZvSettingsFile.h"

#include <fstream>

#include "engine/base/Log.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    // Blank text has no first character to keep, and substr at npos would throw.
    if (first == std::string::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string withSlash(std::string url) {
    if (url.back() != '/') {
        url += '/';
    }
    return url;
}

}  // namespace

std::map<std::string, std::string> ZvSettingsFile::readValues(const std::string& path) {
    std::ifstream in(path);
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        std::string text = trimmed(line);
        size_t equals = text.find('=');
        if (!text.empty() && text.front() != '#' && equals != std::string::npos) {
            // The cut is at the first '=', so "a = b=c" gives key "a" and value "b=c". A repeated
            // key keeps its last value.
            values[trimmed(text.substr(0, equals))] = trimmed(text.substr(equals + 1));
        }
    }
    return values;
}

bool ZvSettingsFile::isServiceUrl(const std::string& url) {
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size() && url[scheme.size()] != '/') {
            return true;
        }
    }
    return false;
}

std::string ZvSettingsFile::leaderboardUrl(const std::string& option, const std::string& path,
                                           const std::string& buildSetting) {
    if (isServiceUrl(option)) {
        return withSlash(option);
    }
    auto values = readValues(path);
    auto found = values.find(LEADERBOARD_KEY);
    if (found != values.end()) {
        if (isServiceUrl(found->second)) {
            return withSlash(found->second);
        }
        lark::log("%s: \"%s\" is no http:// address; using the built-in leaderboard", path.c_str(),
                  found->second.c_str());
    }
    return withSlash(buildSetting);
}
