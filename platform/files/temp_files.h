// Temporary files: unique names made safely (O_EXCL, never following a
// planted link) and the program's private temp folder.
#pragma once

#include <optional>
#include <string>

namespace vyx::platform::files {

// Creates a new empty file `folder`/<prefix><hex number><suffix> that did not
// exist before and returns its path; no value on failure. The prefix must not
// hold "/" (it is cut at the first one).
std::optional<std::string> CreateUniqueFile(const std::string& folder, const std::string& prefix,
                                            const std::string& suffix = ".tmp");

// Creates a new file with mkstemp: `folder`/<prefix>XXXXXX.
std::optional<std::string> CreateTempFile(const std::string& folder, const std::string& prefix);

// The program's private temp folder, made with mkdtemp under $TMPDIR (default
// /tmp) at the first call, one per process; no trailing "/". Empty when it
// cannot be made. A normal exit of the process removes it.
std::string PrivateTempFolder();
// Removes the private folder with everything in it (the end of a run); the
// next PrivateTempFolder call makes a new one.
void RemovePrivateTempFolder();

// $TMPDIR when it names a folder, else "/tmp".
std::string SystemTempFolder();

}  // namespace vyx::platform::files
