/*
 * Holds GLSL sources under a process-wide number without touching GL: both factories end in
 * createWithSources, and the destructor passes the number to the installed releaser, so a backend
 * can drop what it compiled.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace lark {

namespace {
uint32_t nextProgramId = 1;
GLProgram::Releaser programReleaser = nullptr;
}  // namespace

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(vertexFile) || !files->isFileExist(fragmentFile)) {
        log("shader program: missing %s or %s", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(files->getStringFromFile(vertexFile),
                             files->getStringFromFile(fragmentFile));
}

GLProgram* GLProgram::createWithSources(const std::string& vertexSource,
                                        const std::string& fragmentSource) {
    auto* program = new GLProgram();
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    // Ids start at 1, so an id_ of 0 means none was given yet.
    program->id_ = nextProgramId++;
    program->autorelease();
    return program;
}

void GLProgram::setReleaser(Releaser releaser) {
    programReleaser = releaser;
}

GLProgram::~GLProgram() {
    // No releaser is set before a renderer exists or after it is gone; then there is no compiled
    // copy to drop.
    if (programReleaser) {
        programReleaser(id_);
    }
}

}  // namespace lark
