#pragma once
// The device identifier of this installation: 32 random hex digits, made on first use and kept in the
// host's own settings file, so it stays the same from one run to the next.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {

// Where an identifier can be found again when the settings file has lost it: the shell that knows the
// client's own stored identity answers it; nothing when there is none.
using InstallationIdRecovery = std::function<std::optional<std::string>()>;

// Reads the identifier from the settings file (a small JSON object), or makes one and writes it back
// (temporary file, then rename; readable by the owner only). A file that cannot be read is kept aside
// as "<file>.bad"; when the file gives no identifier, `recover` is asked before a new one is made, so a
// damaged file does not turn this installation into a new device. An empty path, or a file that cannot
// be written, keeps it for this run only. Never returns "".
std::string loadOrCreateInstallationId(const std::filesystem::path& settingsFile,
                                       const InstallationIdRecovery& recover = {});

std::string makeRandomId();

// An identifier as the host hands it out: non-empty, printable ASCII, no longer than 128 characters.
bool isUsableInstallationId(const std::string& id);

}  // namespace host
