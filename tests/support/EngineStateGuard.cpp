// Every test starts from the asset lookup the one before it started from. An absolute search
// path a test adds and forgets is tried before any assets root by every later test, which then
// loads some other folder's file of the same name, or not, depending on the order the shuffled
// run picks. So a test that leaves one behind fails; the lookup is put back either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace {

class EngineStateGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        lark::FileUtils* files = lark::FileUtils::getInstance();
        searchPaths_ = files->getSearchPaths();
        assetsRoot_ = files->getAssetsRoot();
        writablePath_ = files->getWritablePath();
    }

    // Runs before the result line is printed, so a failure here shows under the test's name.
    void OnTestEnd(const ::testing::TestInfo&) override {
        lark::FileUtils* files = lark::FileUtils::getInstance();
        if (files->getSearchPaths() != searchPaths_) {
            if (addsAbsolutePath(files->getSearchPaths())) {
                ADD_FAILURE() << "the test left an absolute asset search path behind: "
                              << ::testing::PrintToString(files->getSearchPaths()) << " instead of "
                              << ::testing::PrintToString(searchPaths_);
            }
            files->setSearchPaths(searchPaths_);
        }
        // Tests set these before they use them; putting them back spares the next test a root
        // or a save folder that may be gone.
        if (files->getAssetsRoot() != assetsRoot_) {
            files->setAssetsRoot(assetsRoot_);
        }
        if (files->getWritablePath() != writablePath_) {
            files->setWritablePath(writablePath_);
        }
    }

    bool addsAbsolutePath(const std::vector<std::string>& paths) const {
        for (const std::string& path : paths) {
            bool before =
                std::find(searchPaths_.begin(), searchPaths_.end(), path) != searchPaths_.end();
            if (!path.empty() && path.front() == '/' && !before) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> searchPaths_;
    std::string assetsRoot_;
    std::string writablePath_;
};

// Registered before main() runs the tests; gtest owns and deletes the listener.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EngineStateGuard);
    return true;
}();

}  // namespace
