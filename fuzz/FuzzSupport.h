// What every fuzz target shares: a scratch folder in memory, the shipped assets on the search
// path, and the input as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// A folder of this process, on a memory file system where there is one; emptied on request.
const std::string& scratchFolder();
void clearScratchFolder();
/// Writes bytes to a file of the scratch folder; its path.
std::string writeScratchFile(const std::string& name, const std::string& bytes);
/// Puts the game's assets on the engine's search path (once).
void useGameAssets();
/// Empties the engine's autorelease pool, as the end of a frame would.
void endFrame();

inline std::string asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
