#pragma once
// The device identifier of this installation: 32 random hex digits, made on first use and kept in the
// host's own settings file, so it stays the same from one run to the next.
#include <filesystem>
#include <string>

namespace host {

// Reads the identifier from the settings file (a small JSON object), or makes one and writes it back
// (temporary file, then rename). An empty path, or a file that cannot be written, keeps it for this run
// only. Never returns "".
std::string loadOrCreateInstallationId(const std::filesystem::path& settingsFile);

std::string makeRandomId();

}  // namespace host
