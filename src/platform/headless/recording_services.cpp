/*
 * Builds the set of services for a run without real devices, giving it a temporary documents
 * folder when the configuration names none.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/headless/fixed_device_info.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/headless/recording_native_services.h"
#include "platform/log.h"
#include "platform/services.h"

namespace pf {

Services makeRecordingServices(const HostConfig& config) {
  Services s;
  s.audio = std::make_unique<RecordingAudioService>(config.resourceDir);
  std::string docs = config.documentsDir;
  bool scratch = docs.empty();
  if (scratch) {
    std::string pattern = (std::filesystem::temp_directory_path() / "littlelantern-docs-XXXXXX").string();
    // mkdtemp overwrites the X's in the string's own buffer, so pattern holds the real folder name
    // afterwards. On failure docs stays empty.
    if (::mkdtemp(pattern.data()))
      docs = pattern;
    else
      log("files: cannot make a temporary documents folder");
  }
  s.files = std::make_unique<FileSystem>(config.resourceDir, docs);
  // Only a folder made here is marked for removal, never one the caller named.
  if (scratch && !docs.empty()) s.files->removeDocumentsOnDestroy();
  s.device = std::make_unique<FixedDeviceInfo>(config);
  s.native = std::make_unique<RecordingNativeServices>();
  s.adverts = std::make_unique<RecordingAdvertService>();
  return s;
}

}  // namespace pf
